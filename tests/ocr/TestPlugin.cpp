// A plug-in that reports all that the loader does with it.

#include <algorithm>

#include "IdleEngine.h"
#include "PluginScript.h"
#include "platform/Text.h"

namespace {

const struct Lifetime {
    ~Lifetime() { NoteEvent(PLUGIN_NAME, "unloaded"); }
} kLifetime;

// Its destructor lies in this module, which must therefore outlive it.
struct OwnException {
    ~OwnException() { NoteEvent(PLUGIN_NAME, "caught"); }
};

class Engine : public IdleEngine {
public:
    explicit Engine(const char* language) : m_language(language) {}
    ~Engine() override { NoteEvent(PLUGIN_NAME, "deleted"); }

    void Shutdown() override { NoteEvent(PLUGIN_NAME, "shut down"); }
    const char* GetEngineName() const override { return PLUGIN_NAME; }
    const char* GetLanguage() override { return m_language.c_str(); }

    bool SetLanguage(const char* code) override {
        if (code == std::string("xx")) return false;
        m_language = code;
        return true;
    }

    // As badly as can be: it claims more than there is room for, and leaves a gap.
    unsigned GetLanguages(char** codes, unsigned capacity) override {
        std::fill_n(codes, capacity, m_language.data());
        codes[1] = nullptr;
        return capacity + 50;
    }

private:
    std::string m_language;
};

}  // namespace

extern "C" ORVAND_API void SetIRISBinaryDirectory(const wchar_t* directory) {
    NoteEvent(PLUGIN_NAME, "directory " + (directory ? '"' + orvand::pal::ToUtf8(directory) + '"' : "null"));
}

extern "C" ORVAND_API OrvandOCR::IOrvandOCREngine* PLUGIN_FACTORY(const char* language) {
    const FactoryOrder order = OrderFor(PLUGIN_NAME);
    if (order == FactoryOrder::Throw) throw OwnException();
    return order == FactoryOrder::MakeEngine ? new Engine(language) : nullptr;
}
