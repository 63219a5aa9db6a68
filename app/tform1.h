// The launcher: five picture buttons and a menu that show the other windows. It is the main
// window; closing it ends the program.
#pragma once

#include <QDialog>

class QAction;
class QFrame;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;

namespace terravue {

class TForm1 : public QDialog {
    Q_OBJECT
public:
    TForm1();

    // The windows the launcher shows; a window not built yet is null and its command does
    // nothing.
    QWidget* Form2 = nullptr;    // UTM
    QWidget* Form3 = nullptr;    // Lambert
    QWidget* Form4 = nullptr;    // TM
    QWidget* AboutBox = nullptr; // About
    QWidget* Form6 = nullptr;    // Azimuth

    void BitBtn1Click() { showWindow(Form2); }
    void BitBtn2Click() { showWindow(Form3); }
    void BitBtn3Click() { showWindow(Form4); }
    void BitBtn4Click() { showWindow(Form6); }
    void BitBtn5Click() { close(); }
    void Utm1Click() { showWindow(Form2); }
    void Lambert1Click() { showWindow(Form3); }
    void m1Click() { showWindow(Form4); }
    void Azimuth1Click() { showWindow(Form6); }
    void About1Click() { showWindow(AboutBox); }
    void Exit1Click() { close(); }

    // The height of the client area below the menu bar is 315 pixels.
    QWidget* clientArea() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void showWindow(QWidget* window);
    QPushButton* button(const char* name, const QString& caption, const QString& hint, int x, int y,
                        int w, int h, const char* picture, void (TForm1::*onClick)());

    QMenuBar* MainMenu1;
    QWidget* client_;
    QFrame* Bevel1;
    QGroupBox* GB0;
};

} // namespace terravue
