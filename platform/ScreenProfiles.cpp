#include "platform/ScreenProfiles.h"

#include "platform/Registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace Orvik::Platform {

QStringList screenProfileFiles()
{
    QStringList files;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return files;
    const int count = QGuiApplication::screens().size();
    const std::unique_ptr<QSettings> store =
        openRegistryStore(RegistryScope::User, QStringLiteral("Orvik"), QStringLiteral("Display"));
    for (int i = 0; i < count; ++i) {
        const QByteArray variable = "ORVIK_SCREEN_PROFILE" + QByteArray::number(i);
        QString file = qEnvironmentVariable(variable.constData());
        if (file.isEmpty() && store)
            file = store->value(QStringLiteral("Screen%1Profile").arg(i)).toString();
        files << file;
    }
    return files;
}

int screenNumberOf(const QWidget* widget)
{
    if (!widget)
        return 0;
    const int i = QGuiApplication::screens().indexOf(widget->screen());
    return i < 0 ? 0 : i;
}

} // namespace Orvik::Platform
