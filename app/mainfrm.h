#pragma once
#include <functional>
#include <QMainWindow>
#include <QStringList>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class MarqueeLabel;
class ClockLabel;

// The frame of the whole system after login.
class Tmain : public QMainWindow {
    Q_OBJECT
public:
    explicit Tmain(QWidget *parent = nullptr);

    // Menu items.
    QAction *N2, *N37, *N18, *N49, *N55, *N9, *N68, *N10, *N31, *N12;
    QAction *N56, *N58;
    QAction *N14, *N15, *N7, *N19;
    QAction *N60, *N61, *N62, *N63, *N64, *N65, *N66, *N67;
    QAction *N44, *N45;
    QAction *N46, *N3, *N5;
    QAction *N17, *N20, *N21, *N22, *N23;
    QAction *N33, *N34, *N35, *N47, *N36;
    QAction *N39, *N40, *N41, *N48, *N42;
    QAction *N52, *N53, *N54;
    QAction *N25, *N26;

    // Navigation bar.
    QPushButton *RzBitBtn1, *RzBitBtn2, *RzBitBtn8, *RzBitBtn9, *RzBitBtn10, *RzBitBtn11,
        *RzBitBtn12, *RzBitBtn13, *RzBitBtn14, *RzBitBtn15;
    // Tool bar.
    QToolButton *RzToolButton1, *RzToolButton2, *RzToolButton3, *RzToolButton4,
        *RzToolButton8, *RzToolButton5, *RzToolButton6, *RzToolButton7;

    QTabWidget *RzPageControl1;
    std::array<QWidget *, 7> TabSheet{};
    std::array<QWidget *, 7> Panel{};
    std::array<QLabel *, 7> TitleLabel{};
    QLineEdit *Edit1; // CurrentOperator carrier

    QLabel *RzStatusPane1;
    MarqueeLabel *RzMarqueeStatus1;
    ClockLabel *RzClockStatus1;

    // Per-sheet docking flags (sheets 1..7 at 0..6).
    std::array<bool, 7> docked{};
    // Default name of a manual backup, set each time the window is shown.
    QString SaveDialog1FileName;

    void setGovernedEnabled(const QStringList &commands, bool enabled);
    bool isCommandEnabled(const QString &command) const;

    // Puts a screen into a tab of the work area (sheet 1..7).
    void DockWorkspace(QWidget *form, int sheet);

public slots:
    void FormShow();
    void N2Click();
    void N14Click();
    void N15Click();
    void N20Click();
    void N7Click();
    void N19Click();
    void N25Click();
    void N26Click();
    void N12Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // A menu item, the member it is kept in and what it runs (nothing when
    // empty); no member: a separator.
    struct Command {
        QAction **action = nullptr;
        const char *name = nullptr;
        QString caption;
        std::function<void()> run;
    };
    QMenu *addMenu(const QString &title, const QList<Command> &commands);
    std::function<void()> opens(const char *instance);
    void openModal(const QString &instance);
    void dockInstance(const QString &instance, int sheet);
    void setReturnMode(const QString &instance, const QString &mode);
    void openReturnHistory(const QString &kind);
    void buildMenus();
    void buildNavigation();
    void buildToolBar();
    void buildWorkArea(const QString &title);
    void FormCreate();
    QWidget *m_nav = nullptr;
};

// C++ reserves the global name main, so the instance is called mainForm.
extern Tmain *mainForm;
