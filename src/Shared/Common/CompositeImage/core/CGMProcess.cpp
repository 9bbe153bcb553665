/*
 * Passes page-wide findings from a step's input to its output, and gives that output away; a
 * second TakeOutput returns null.
 */
#include "core/CGMProcess.h"

void CGMProcess::Finish(bool /*unused*/) {
    if (!m_input || !m_output) return;
    m_output->SetPageOSDResults(m_input->GetPageOSDResults());
    m_output->SetUpscaled2X(m_input->IsUpscaled2X());
}

CGMBitmap* CGMProcess::TakeOutput(CGMBitmap* replaced) {
    if (replaced) ReturnToSession()(replaced);
    return m_output.release();
}
