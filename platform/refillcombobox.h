#pragma once
#include <QComboBox>
#include <functional>
#include <memory>
#include "platform/picklistmodel.h"

// A combo box whose list is read afresh each time it drops down, so it always
// offers what is stored now. The list is a PickListModel: read as far as the
// view scrolls, every entry one height, and let go when the list closes. The
// text already in the box stays throughout.
class RefillComboBox : public QComboBox {
    Q_OBJECT
public:
    // Gives the entries' feed; nullptr leaves the list as it is (the source has
    // reported its own failure). It must not throw.
    using Source = std::function<std::unique_ptr<PickListFeed>()>;

    using QComboBox::QComboBox;

    void setSource(Source source) { m_source = std::move(source); }
    void showPopup() override;

    // Makes any combo box refill from a source before its list opens: a
    // RefillComboBox through its showPopup, a plain one by watching the mouse
    // press and the keys that open the list.
    static void attach(QComboBox *box, Source source);
    static void refill(QComboBox *box, const Source &source);
    // Lets the list go, keeping the text (and the picked entry of a box that
    // cannot be typed into).
    static void release(QComboBox *box);

private:
    Source m_source;
};
