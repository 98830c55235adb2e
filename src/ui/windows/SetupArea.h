// The main window's setup area: four pages (Connection, Bit Torrent, NZB, About) chosen by
// tabs, with "OK" and "Apply". It covers the task-list page while it shows. Every field
// carries the product's object name and is bound to the setup form, where the field rules
// and the setup flow live; this widget only lays the fields out and reports the clicks.
#pragma once

#include <QWidget>
#include <functional>

class QStackedWidget;
class QLabel;
class QPushButton;

namespace fv {
class FormState;
}

namespace fv::ui {

class FormBinder;
class ImageButton;
class LinkSettingsRows;

class SetupArea : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kTop = 46;

    explicit SetupArea(QWidget* parent);

    // Binds every field to the setup form; the page control follows its "PageControl_Setup".
    void bind(FormState& setup);
    void release();
    // The fields' names for a screen reader, from the captions as they read now (after the
    // language changed them).
    void refreshFieldNames();
    // Room for a language's texts, after they are written and before they are fitted.
    void layoutForTexts();

    // What the tab of a page and the Apply button read in the language shown.
    QString tabCaption(int page) const;
    QString applyCaption() const;
    // This PC's settings for fetching magnet links (BitTorrent page).
    LinkSettingsRows* linkRows() const { return linkRows_; }
    // The watched folders' button grows to the left to show its caption whole.
    void setWatchFoldersText(const QString& text);

  signals:
    void tabClicked(int page);
    void okClicked();
    void applyClicked();
    void skipClicked();
    // The watched folders' button at the foot of the Connection page.
    void watchFoldersClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A larger main window: the panels and the sent line keep to the lower corners.
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* page(int index, const QString& name);
    void buildTabs();
    void buildConnectionPage();
    void buildBitTorrentPage();
    void buildNzbPage();
    void buildAboutPage();
    void showPageNamed(const QString& sheet);
    void focusField(const QString& name);
    // OK and Apply at the lower right, Skip at the lower left, each as wide as its caption.
    void placePanels();

    QStackedWidget* pages_ = nullptr;
    ImageButton* ok_ = nullptr;
    ImageButton* apply_ = nullptr;
    ImageButton* skip_ = nullptr;
    FormBinder* binder_ = nullptr;
    FormState* setup_ = nullptr;
    QPushButton* watchButton_ = nullptr;
    LinkSettingsRows* linkRows_ = nullptr;
};

}  // namespace fv::ui
