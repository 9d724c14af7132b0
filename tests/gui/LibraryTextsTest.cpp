// The library's translation files list every text its dialogs show: a text
// changed in the code and not in the files would never reach the translators.
#include "app/OrvikApplication.h"
#include "gui/AskSaveChanges.h"
#include "gui/ColorDialog.h"
#include "gui/ColorDialogForm.h"
#include "gui/widgets/ColorPickers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>

namespace {

using TextsByContext = QMap<QString, QSet<QString>>;

// Switches the interface language for one test and back afterwards.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(const char* code) : m_previous(OrvikApplication::instance()->language())
    {
        OrvikApplication::instance()->switchLanguage(QString::fromLatin1(code));
    }
    ~InterfaceLanguage() { OrvikApplication::instance()->switchLanguage(m_previous); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

private:
    QString m_previous;
};

// The source texts of a .ts file by context.
TextsByContext sourcesOf(const QString& path)
{
    TextsByContext texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            texts[context].insert(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return texts;
}

// Runs look on the modal dialog once it is up.
void whenModalIsUp(std::function<void(QWidget*)> look)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            look(modal);
        }
    });
    timer->start();
}

// What the quit question shows for a document name: its title, question and buttons.
QStringList quitDialogTexts(const QString& name)
{
    QStringList texts;
    whenModalIsUp([&](QWidget* w) {
        texts << w->windowTitle() << w->findChild<QLabel*>(QStringLiteral("question"))->text();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            texts << b->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    Orvik::GUI::askSaveChanges(nullptr, name);
    return texts;
}

} // namespace

TEST(LibraryTexts, EveryDialogTextIsInEveryTranslationFile)
{
    // In English the dialogs show the source texts.
    const InterfaceLanguage english("en");
    ASSERT_EQ(OrvikApplication::instance()->language(), QStringLiteral("en"));
    TextsByContext shown;
    // A name of "%1" shows the question's source text unchanged.
    for (const QString& name : {QString(), QStringLiteral("%1")})
        for (const QString& text : quitDialogTexts(name))
            shown[QStringLiteral("QuitDialog")].insert(text);
    {
        Orvik::GUI::ColorDialog dialog;
        const Orvik::GUI::ColorDialogForm& form = dialog.form();
        for (const QString& text : {dialog.windowTitle(), form.label_18->text(), form.label_17->text(),
                                    form.btAddToCustomColors->text(), form.colorLabel->toolTip(),
                                    form.colorLabelLast->toolTip(), form.colorLabelPrelast->toolTip()})
            shown[QStringLiteral("ColorDialog")].insert(text);
        // The colour-model entries of the title bar's menu.
        for (const QAction* action : dialog.findChildren<QAction*>())
            if (action->isCheckable())
                shown[QStringLiteral("ColorDialogMenu")].insert(action->text());
    }
    ASSERT_EQ(shown[QStringLiteral("QuitDialog")].size(), 6);
    ASSERT_EQ(shown[QStringLiteral("ColorDialogMenu")].size(), 5);

    const QDir folder(qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/gui/translations"));
    const QStringList files = folder.entryList({QStringLiteral("orviklib_*.ts")}, QDir::Files);
    ASSERT_EQ(files.size(), 9) << folder.path().toStdString();
    for (const QString& file : files) {
        const TextsByContext listed = sourcesOf(folder.filePath(file));
        for (auto context = shown.cbegin(); context != shown.cend(); ++context)
            for (const QString& text : context.value())
                EXPECT_TRUE(listed.value(context.key()).contains(text))
                    << file.toStdString() << ' ' << context.key().toStdString() << ": " << text.toStdString();
    }
}
