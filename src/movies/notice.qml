import QtQuick

// What the player shows in place of a movie that it cannot play; the player sizes it to fill its
// area, less 8 px each side.
Text {
    visible: text.length > 0
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
    color: "#404040"
    font.pixelSize: 14
}
