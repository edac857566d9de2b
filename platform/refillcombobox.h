#pragma once
#include <QComboBox>
#include <QStringList>
#include <functional>
#include <optional>

// A combo box whose list is read afresh each time it drops down, so it always
// offers what is stored now. The text already in the box stays.
class RefillComboBox : public QComboBox {
    Q_OBJECT
public:
    // Gives the entries, in order; nullopt leaves the list as it is (the source
    // has reported its own failure). It must not throw.
    using Source = std::function<std::optional<QStringList>()>;

    using QComboBox::QComboBox;

    void setSource(Source source) { m_source = std::move(source); }
    void showPopup() override;

    // Refills any combo box from a source before its list opens: a
    // RefillComboBox through its showPopup, a plain one by watching the mouse
    // press and the keys that open the list.
    static void attach(QComboBox *box, Source source);
    // Replaces the list, keeping the box's text and sending no signals.
    static void replaceItems(QComboBox *box, const QStringList &items);
    static void refill(QComboBox *box, const Source &source);

private:
    Source m_source;
};
