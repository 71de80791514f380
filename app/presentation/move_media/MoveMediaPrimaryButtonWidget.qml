import QtQuick
import Quillane

// The sheet's confirm button: the upload sheet's main button at 44 px (capitals, glow; 40 % and deaf
// to taps when disabled).
UploadToAlbumButtonWidget {
    implicitHeight: 44
}
