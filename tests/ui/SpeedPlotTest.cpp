// The plot's title and legend show whole whatever the language: the skin sets the labels' font
// by style sheet, and a title measured before that font applied wrapped inside a row too short
// for it (Russian's "Скорость за последние 10 минут" lost its first line).
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "TextFitAudit.h"
#include "ui/windows/SpeedPlot.h"

namespace fv::ui {
namespace {

TEST(SpeedPlotTexts, TitleAndLegendShowWholeUnderTheStyleSheetsFont) {
    const struct {
        const char* title;
        const char* down;
        const char* up;
        int width;
        bool tooNarrow = false;  // not even the title fits a row: it is cut, whole in its tip
    } cases[] = {
        {"Speed, last 10 minutes", "Down", "Up", 370},
        {"Скорость за последние 10 минут", "Приём", "Отдача", 370},
        {"Скорость за последние 10 минут", "Приём", "Отдача", 300},  // legend on a row below
        {"Скорость за последние 10 минут", "Приём", "Отдача", 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(" at ") + std::to_string(c.width));
        QWidget card;
        card.setStyleSheet(QStringLiteral("QLabel { font-size: 15px; }"));
        auto* plot = new SpeedPlot(&card);
        plot->setTexts(QString::fromUtf8(c.title), QString::fromUtf8(c.down),
                       QString::fromUtf8(c.up));
        plot->setGeometry(0, 0, c.width, 74);
        card.resize(c.width, 74);
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        const QStringList faults = test::TextFitAudit::describe(test::TextFitAudit::check(&card));
        EXPECT_EQ(faults.isEmpty(), !c.tooNarrow) << faults.join('\n').toStdString();
        const auto* title = plot->findChild<QLabel*>(QStringLiteral("lab_SpeedPlotTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()))
            << "one row, never wrapped";
        if (c.tooNarrow) {
            EXPECT_EQ(title->toolTip(), QString::fromUtf8(c.title));
        } else {
            EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        }
        EXPECT_GE(title->height(), title->fontMetrics().height());
        EXPECT_GT(plot->plotArea().height(), 20) << "room is left for the lines";
    }
}

}  // namespace
}  // namespace fv::ui
