#pragma once

#include "core/BitmapPtr.h"

// The base of every page operation. A step is built with its input and parameters, runs once, and leaves a verdict and,
// as a rule, a new raster; a step that only measures leaves its findings in getters instead. An output that nobody
// takes is deleted with the step.
class CGMProcess {
public:
    CGMProcess(const CGMProcess&) = delete;
    CGMProcess& operator=(const CGMProcess&) = delete;

    virtual ~CGMProcess() = default;
    virtual void Process() {}
    // The name of the step's class.
    virtual const wchar_t* GetName() const = 0;
    virtual bool GetResult() const { return m_result; }
    // Hands on to the output what is known about the page as a whole: its orientation results and its up-scaling.
    virtual void Finish(bool /*unused*/);

    // Gives the output to the caller, after deleting the raster that it replaces (which may be null).
    CGMBitmap* TakeOutput(CGMBitmap* replaced = nullptr);
    // Null when there is none; it stays the step's.
    CGMBitmap* GetOutput() const { return m_output.get(); }

protected:
    explicit CGMProcess(CGMBitmap* input) : m_input(input) {}

    bool HasInput() const { return m_input && m_input->HasData(); }

    // The last act of a Process that worked.
    void Succeed() {
        Finish(true);
        m_result = true;
    }

    CGMBitmap* m_input;  // lent
    BitmapPtr m_output;
    bool m_result = false;
};

// A step of the OCR road, which works on the page's mono raster and colour mask as well as on its input. It may turn
// them in place or put new rasters in their stead, so it is lent the caller's pointers themselves.
class CGMProcessOCR : public CGMProcess {
protected:
    CGMProcessOCR(CGMBitmap* input, BitmapPtr& workingMono, BitmapPtr& colorMask)
        : CGMProcess(input), m_workingMono(workingMono), m_colorMask(colorMask) {}

    BitmapPtr& m_workingMono;
    BitmapPtr& m_colorMask;  // may hold null
};

// Runs a step and returns its verdict.
inline bool Succeeds(CGMProcess& step) {
    step.Process();
    return step.GetResult();
}

// Runs a step and takes its output. Null when the step fails or makes none.
inline BitmapPtr Run(CGMProcess& step) { return BitmapPtr(Succeeds(step) ? step.TakeOutput() : nullptr); }

inline bool Succeeds(CGMProcess&& step) { return Succeeds(step); }
inline BitmapPtr Run(CGMProcess&& step) { return Run(step); }
