import QtQuick
import Quillane

// The confirmation before an edit is saved: the shared alert, not dismissed by a click beside it,
// its confirm button not destructive.
PhotoEditAnswer {
    id: question
    property Item host
    property bool saved: false

    Component.onCompleted: {
        const texts = L10n.current
        AppDialogs.showAlert(host, texts.photoEditorSaveConfirmBody, texts.photoEditorSaveConfirmAction,
                             texts.photoEditorCancel, texts.photoEditorSaveConfirmTitle,
                             { destructive: false, barrierDismissible: false, onConfirm: function() { question.saved = true } },
                             function() { question.answer(question.saved) })
    }
}
