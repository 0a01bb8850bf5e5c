import QtQuick

// The dark band across the top of a page: its title on the left, a subtitle on the right.
Rectangle {
    property alias title: heading.text
    property alias subtitle: side.text
    width: parent ? parent.width : 0
    height: 60
    color: "#1f3b57"
    Text {
        id: heading
        x: 40; anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 28; font.bold: true; color: "#ffffff"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        id: side
        visible: text.length > 0
        anchors.right: parent.right; anchors.rightMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18; color: "#c9d8e6"
    }
}
