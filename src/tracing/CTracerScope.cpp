#include "tracing/CTracerScope.h"

#include "platform/Opal.h"
#include "tracing/CTracer.h"
#include "tracing/LogFormat.h"

namespace {

bool IsLogging() { return CTracer::Instance().Passes(CTracer::kLibraryLevel); }

// Unlike a message, a scope's line has no tab after its timestamp.
template <class... Arguments>
void WriteScopeLine(const wchar_t* format, Arguments... arguments) {
    std::array<wchar_t, 1024> buffer;
    tracing::TextWriter line(buffer);
    line.AppendTimestamp();
    line.Format(format, arguments...);
    CTracer::Instance().Write(line.Text(), CTracer::kLibraryLevel);
}

}  // namespace

// The clock is read even while the log is off, since it may be switched on before the scope ends.
CTracerScope::CTracerScope(const wchar_t* format, ...) noexcept
    : m_startTick(opal_GetHiResTickCount(nullptr, nullptr)) {
    tracing::TextWriter name(m_name);
    if (!IsLogging()) return;

    va_list arguments;
    va_start(arguments, format);
    name.FormatV(format, arguments);
    va_end(arguments);
    WriteScopeLine(L"< %s >", m_name.data());
}

CTracerScope::~CTracerScope() {
    if (!IsLogging()) return;
    double elapsedMs = 0.0;
    opal_GetHiResTickCount(&m_startTick, &elapsedMs);
    WriteScopeLine(L"</%s  duration=%0.1lf ms>", m_name.data(), elapsedMs);
}
