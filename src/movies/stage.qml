import QtQuick

// The player's own scene: the movie is placed in `stage`, scaled to fit; `notice` tells when
// there is no movie to show.
Item {
    id: view
    property alias notice: noticeText.text
    property alias stage: stageItem

    Item {
        id: stageItem
        clip: true
    }

    Text {
        id: noticeText
        anchors.fill: parent
        anchors.margins: 8
        visible: text.length > 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: "#404040"
        font.pixelSize: 14
    }
}
