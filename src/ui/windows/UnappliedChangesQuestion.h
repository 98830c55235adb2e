// The question asked before the setup area is left with changes that were not applied: apply
// them, discard them, or go back to the page. Its buttons carry object names, so window
// tests find and press them.
#pragma once

#include <QStringList>

#include "app/setup/SetupAreaFlow.h"
#include "i18n/ClientTexts.h"

class QWidget;

namespace fv::ui {

class UnappliedChangesQuestion {
  public:
    static constexpr const char* kApplyButton = "BtnUnappliedApply";
    static constexpr const char* kDiscardButton = "BtnUnappliedDiscard";
    static constexpr const char* kBackButton = "BtnUnappliedBack";

    // pageNames: the tab captions of the pages with changes; applyCaption: the Apply
    // button's caption in the language shown. Escape and the window's close go back.
    static SetupAreaFlow::Unapplied ask(QWidget* parent, const ClientTexts& texts,
                                        const QString& applyCaption, const QStringList& pageNames);
};

}  // namespace fv::ui
