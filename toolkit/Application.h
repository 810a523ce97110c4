#pragma once
// The application object of the form layer: the forms, the main loop, the error box, help.

#include "toolkit/FormTypes.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

class TForm;

// Message box flags and results.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TApplication : public QObject {
    Q_OBJECT

public:
    // Creates the application object (a QApplication must exist) and makes it the global Application.
    TApplication();
    // Destroys the forms still alive, the main form last.
    ~TApplication() override;

    // Creates a form of class T, stores it in reference and gives it its window; the first one is the main form.
    template <typename T>
    void CreateForm(T*& reference)
    {
        reference = new T(this);
        AddForm(reference);
    }
    // The first form created; closing it ends Run.
    TForm* MainForm() const { return FForms.empty() ? nullptr : FForms.front(); }
    // Shows the main form and runs the message loop until it closes.
    void Run();
    // Ends the message loop (and every nested one).
    void Terminate();
    // True once Terminate ran.
    bool Terminated() const { return FTerminated; }
    // Destroys every form, the main form last.
    void DestroyForms();

    // Shows the standard error box for an error (or hands it to OnException when that is set).
    void ShowException(const std::exception& error);
    // Shows the error box with a text.
    void ShowErrorText(const QString& text);
    // Runs a handler; an error it raises goes to the standard error box.
    static void CallEvent(const TNotifyEvent& handler, QObject* sender);
    // Runs code; an error it raises goes to the standard error box.
    static void Guard(const std::function<void()>& code);

    // Shows a modal message box with a text, a title and MB_ flags (buttons and icon); returns the
    // button chosen (IDOK, IDCANCEL, IDYES, IDNO); closing the box counts as its Cancel or No.
    int MessageBox(const QString& text, const QString& caption, int flags);

    // Opens help context id of the help file in the help viewer (the web browser).
    bool HelpContext(int id);
    // The help file path the viewer opens for HelpFile.
    QString HelpViewerFile() const;

    // The title of the error box.
    QString Title;
    // The help file, beside the executable (or where a full path says).
    QString HelpFile;
    // Replaces the error box when set (tests, embedding).
    std::function<void(const QString& message)> OnException;
    // Replaces the message box when set (tests, embedding); returns the button chosen.
    std::function<int(const QString& text, const QString& caption, int flags)> OnMessageBox;

private:
    void AddForm(TForm* form);

    std::vector<TForm*> FForms;
    bool FTerminated = false;
    bool FRunning = false;
};

// The one application object, or null before it exists.
extern TApplication* Application;
