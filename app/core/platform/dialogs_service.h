#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;

// Where the user chose to save a file. `replaces` is true only when a file was there and the
// dialog's own overwrite confirmation was accepted: the one way an existing file gets replaced.
struct SaveFileChoice {
    QString path;
    bool replaces = false;
};

// Native file-system dialogs. `context` is the view's item (in the window the dialog belongs to) or
// that window: a state holder or other object is neither, and the call is refused at once with an
// error and a notice. Name filters read as Qt's: "Images (*.jpg *.png)". Every call answers nothing
// when the user cancels.
class IDialogsService {
public:
    virtual ~IDialogsService() = default;
    // One existing directory, no starting folder.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QObject* context) = 0;
    // One existing file.
    virtual QCoro::Task<std::optional<QString>> pickOpenFile(QObject* context, QStringList nameFilters) = 0;
    // A file to write, offered as `suggestedName` in `folder` (the Downloads folder when empty).
    virtual QCoro::Task<std::optional<SaveFileChoice>>
    pickSaveFile(QObject* context, QString suggestedName, QString folder, QStringList nameFilters) = 0;
};
