// The check that a form and its window agree: every control the form holds, or its name
// table declares, is a widget of the window, so nothing the logic shows goes nowhere.
#pragma once

#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <span>

#include <gtest/gtest.h>

#include "form/FormState.h"
#include "form/SetupControlNames.h"

namespace fv::test {

inline bool keptWithoutWidget(const QString& name) {
    return std::any_of(std::begin(setup_names::kWithoutWidget),
                       std::end(setup_names::kWithoutWidget),
                       [&](const char* kept) { return name == QLatin1String(kept); });
}

inline void expectEveryControlIsAWidget(const FormState& form, const QWidget& window) {
    for (const QString& name : form.names()) {
        if (!keptWithoutWidget(name)) {
            EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name.toStdString();
        }
    }
}

inline void expectEveryNameIsAWidget(std::span<const char* const> names, const QWidget& window) {
    for (const char* name : names) {
        if (!keptWithoutWidget(QString::fromLatin1(name))) {
            EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        }
    }
}

}  // namespace fv::test
