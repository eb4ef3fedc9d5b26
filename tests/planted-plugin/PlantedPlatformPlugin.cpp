// A Qt platform plugin that any user could plant in a folder of theirs: its metadata names the
// key "planted", and loading it writes a marker (on Linux, the effective user it was loaded as)
// before any of it is called. The desktop session test offers it to the tool started as root, the
// Windows program test to the Windows program: the marker must never appear.
#include <QObject>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>

namespace {

__attribute__((constructor)) void writeMarker()
{
    if (FILE* marker = std::fopen(TAVRIK_PLANTED_MARKER, "w")) {
#ifdef _WIN32
        std::fputs("loaded\n", marker);
#else
        std::fprintf(marker, "%d\n", static_cast<int>(geteuid()));
#endif
        std::fclose(marker);
    }
}

} // namespace

class PlantedPlatformPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                      "PlantedPlatformPlugin.json")
};

#include "PlantedPlatformPlugin.moc"
