// The fallback colour dialog that colour controls open until the program's
// own one is installed: the accepted colour reaches the requester's slot.
#include "gui/DefaultColorDialog.h"

#include "color/ColorExchange.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Orvik::DataStorage::ColorExchange;

namespace {

class Requester : public QWidget {
    Q_OBJECT

public slots:
    void onColorSelected(Orvik::DataStorage::ColorExchange color)
    {
        received.push_back(color);
        dialogStillUp.push_back(QApplication::activeModalWidget() != nullptr);
    }

public:
    std::vector<ColorExchange> received;
    std::vector<bool> dialogStillUp;
};

// Answers the next modal colour dialog once it is up.
void answerNext(std::function<void(QColorDialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

} // namespace

TEST(DefaultColorDialog, AcceptedColourReachesTheRequesterOnceBeforeClosing)
{
    Requester requester;
    QString title;
    QColor initial;
    QWidget* parent = nullptr;
    answerNext([&](QColorDialog* d) {
        title = d->windowTitle();
        initial = d->currentColor();
        parent = d->parentWidget();
        d->setOption(QColorDialog::ShowAlphaChannel);
        d->setCurrentColor(QColor(10, 20, 30, 40));
        d->accept();
    });
    Orvik::GUI::runDefaultColorDialog(ColorExchange(QColor(1, 2, 3)), &requester, QStringLiteral("Fill"));
    EXPECT_EQ(title, QStringLiteral("Fill"));
    EXPECT_EQ(initial.rgb(), qRgb(1, 2, 3));
    EXPECT_EQ(parent, &requester);
    ASSERT_EQ(requester.received.size(), 1u);
    EXPECT_TRUE(requester.dialogStillUp[0]);
    const ColorExchange& got = requester.received[0];
    EXPECT_EQ(got.colorSpace, Orvik::DataStorage::ColorSpace_RGB);
    EXPECT_EQ(got.profile.get(), nullptr);
    // The four components as fractions of 255.
    const float expected[4] = {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got.values[i], expected[i], 1e-6) << i;
}

TEST(DefaultColorDialog, CancelledOrClosedSendsNothing)
{
    Requester requester;
    for (const bool close : {false, true}) {
        answerNext([close](QColorDialog* d) {
            d->setCurrentColor(QColor(200, 100, 0));
            if (close)
                d->close();
            else
                d->reject();
        });
        Orvik::GUI::runDefaultColorDialog(ColorExchange(QColor(1, 2, 3)), &requester, QString());
    }
    EXPECT_TRUE(requester.received.empty());
}

#include "DefaultColorDialogTest.moc"
