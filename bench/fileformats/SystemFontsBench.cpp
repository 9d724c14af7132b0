// Matching 20 PostScript names with the installed fonts, after a first call
// that reads the fonts' name tables once. Beside it: fontconfig listing the
// fonts of each name by "postscriptname", and memcpy of the names' bytes.

#include "fileformats/SystemFonts.h"

#include "support/MemcpyBaseline.h"

#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

namespace {

using namespace Orvik::Document::FileFormat;

// Times the lookup of fonts by PostScript name against fontconfig's own listing and a memory copy.
// All three runs take their input from one static list of names, so they cover the same work. The
// lookup run creates the Qt application first and goes through the list once untimed, so the loop
// measures repeated lookups only. The fontconfig run needs no Qt application and builds its
// pattern afresh for each name.
const QStringList& names()
{
    static const QStringList n = {
        QStringLiteral("LiberationSans"),       QStringLiteral("LiberationSans-Bold"),
        QStringLiteral("LiberationSans-Italic"), QStringLiteral("LiberationSerif"),
        QStringLiteral("LiberationSerif-Bold"), QStringLiteral("LiberationMono"),
        QStringLiteral("DejaVuSans"),           QStringLiteral("DejaVuSans-Bold"),
        QStringLiteral("DejaVuSans-Oblique"),   QStringLiteral("DejaVuSerif"),
        QStringLiteral("DejaVuSerif-Italic"),   QStringLiteral("DejaVuSansMono"),
        QStringLiteral("DejaVuSansMono-Bold"),  QStringLiteral("Roboto"),
        QStringLiteral("Roboto-Bold"),          QStringLiteral("Roboto-Light"),
        QStringLiteral("GlossSans-Bold"),       QStringLiteral("Xyz-Regular"),
        QStringLiteral("LiberationSansNarrow"), QStringLiteral("DejaVuSansCondensed"),
    };
    return n;
}

// One application object for the whole binary, kept until the process ends.
void app()
{
    // Qt allows one application object in a process, so an existing one is used as it is.
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they must be
    // static and not locals.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The platform plugin is chosen while the application is constructed, so this comes first. The
    // offscreen plugin needs no display, and a platform set by the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

void BM_Memcpy_Names(benchmark::State& state)
{
    std::size_t bytes = 0;
    // QString stores UTF-16, two bytes a unit, so "DejaVuSans" counts as 20 bytes.
    for (const QString& n : names())
        bytes += std::size_t(n.size()) * 2;
    Orvik::Bench::memcpyBaseline(state, bytes);
}
BENCHMARK(BM_Memcpy_Names);

void BM_FontForPostScriptName20(benchmark::State& state)
{
    app();
    // Untimed first pass, so one-time loading does not land in the first iteration.
    for (const QString& n : names())
        fontForPostScriptName(n);
    for (auto _ : state)
        for (const QString& n : names())
            benchmark::DoNotOptimize(fontForPostScriptName(n));
}
BENCHMARK(BM_FontForPostScriptName20)->Unit(benchmark::kMillisecond);

void BM_FcFontList20(benchmark::State& state)
{
    // Loads the configuration and font list before the loop, which would otherwise pay for it in
    // its first FcFontList call.
    FcInit();
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, nullptr);
    for (auto _ : state)
        for (const QString& n : names()) {
            const QByteArray utf8 = n.toUtf8();
            FcPattern* p = FcPatternCreate();
            FcPatternAddString(p, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(utf8.constData()));
            // A null configuration means the current one. The caller owns the returned set, so it
            // is destroyed in each round along with the pattern.
            FcFontSet* set = FcFontList(nullptr, p, fields);
            benchmark::DoNotOptimize(set);
            FcFontSetDestroy(set);
            FcPatternDestroy(p);
        }
    FcObjectSetDestroy(fields);
}
BENCHMARK(BM_FcFontList20)->Unit(benchmark::kMillisecond);

} // namespace
