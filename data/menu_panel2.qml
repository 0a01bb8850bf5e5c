import QtQuick
import QtQuick.Shapes

Item {
    id: root
    width: 320
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    property string fibre: "fibreII"
    property string echelle: "echelle2"

    component Bouton: Rectangle {
        id: b
        property string label
        property bool selectable: false
        property bool selected: false
        property color tone: "#2f6f9f"
        property string icon: ""
        signal activated
        height: 46
        radius: 8
        color: selected ? (area.pressed ? Qt.darker(tone, 1.25) : area.containsMouse ? Qt.lighter(tone, 1.15) : tone)
                        : (area.pressed ? "#c9dbeb" : area.containsMouse ? "#e6f0f9" : "#ffffff")
        border.color: selected || area.containsMouse || area.pressed ? tone : "#a3b3c3"
        border.width: area.containsMouse && !selected ? 2 : 1

        Item {
            id: content
            anchors.fill: parent
            anchors.topMargin: area.pressed ? 2 : 0

            // radio mark for the fibre and the timebase
            Rectangle {
                visible: b.selectable
                x: 12; anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18; radius: 9
                color: "transparent"
                border.color: b.selected ? "#ffffff" : "#7d8fa1"; border.width: 2
                Rectangle {
                    anchors.centerIn: parent
                    width: 8; height: 8; radius: 4
                    color: "#ffffff"
                    visible: b.selected
                }
            }
            // record icons: play, pause, stop
            Item {
                visible: b.icon !== ""
                x: 14; width: 18; height: 18
                anchors.verticalCenter: parent.verticalCenter
                Shape {
                    visible: b.icon === "play"
                    anchors.fill: parent
                    antialiasing: true
                    ShapePath {
                        strokeWidth: -1; fillColor: b.tone
                        PathSvg { path: "M 2 0 L 17 9 L 2 18 Z" }
                    }
                }
                Row {
                    visible: b.icon === "pause"
                    x: 2; spacing: 5
                    Rectangle { width: 5; height: 18; color: b.tone }
                    Rectangle { width: 5; height: 18; color: b.tone }
                }
                Rectangle {
                    visible: b.icon === "stop"
                    x: 1; y: 1; width: 16; height: 16; radius: 2
                    color: b.tone
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: b.selectable || b.icon !== "" ? 42 : 0
                width: b.selectable || b.icon !== "" ? parent.width - x - 8 : parent.width
                horizontalAlignment: b.selectable || b.icon !== "" ? Text.AlignLeft : Text.AlignHCenter
                text: b.label
                font.pixelSize: 16
                font.bold: b.selected
                color: b.selected ? "#ffffff" : "#1d2733"
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: b.activated()
        }
    }

    component Titre: Text {
        font.pixelSize: 15
        font.bold: true
        color: "#2a4d6e"
        leftPadding: 2
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#eef2f6" }
            GradientStop { position: 1.0; color: "#e1e7ee" }
        }
    }
    Rectangle {
        x: parent.width - 1; width: 1; height: parent.height
        color: "#b7c3cf"
    }

    Column {
        x: 16; y: 14
        width: root.width - 32
        spacing: 8

        Titre { text: "Microélectrodes" }
        Bouton {
            objectName: "btnFibreII"
            width: parent.width
            label: "fibre nociceptive"
            selectable: true
            selected: root.fibre === "fibreII"
            onActivated: { root.fibre = "fibreII"; root.fsCommand("fibreII", "") }
        }
        Bouton {
            objectName: "btnFibreIa"
            width: parent.width
            label: "fibre somesthésique"
            selectable: true
            selected: root.fibre === "fibreIa"
            onActivated: { root.fibre = "fibreIa"; root.fsCommand("fibreIa", "") }
        }

        Item { width: 1; height: 8 }
        Titre { text: "Enregistrement" }
        Bouton {
            objectName: "btnStartrecord"
            width: parent.width
            label: "Démarrer"
            icon: "play"; tone: "#2e8b57"
            onActivated: root.fsCommand("startrecord", "")
        }
        Bouton {
            objectName: "btnPauserecord"
            width: parent.width
            label: "Pause / Reprendre"
            icon: "pause"; tone: "#c07a12"
            onActivated: root.fsCommand("pauserecord", "")
        }
        Bouton {
            objectName: "btnStoprecord"
            width: parent.width
            label: "Arrêter"
            icon: "stop"; tone: "#c0392b"
            onActivated: root.fsCommand("stoprecord", "")
        }

        Item { width: 1; height: 8 }
        Titre { text: "Échelle temporelle" }
        Grid {
            columns: 2
            spacing: 8
            Repeater {
                model: [
                    { cmd: "echelle1", label: "Étroite" },
                    { cmd: "echelle2", label: "Normale" },
                    { cmd: "echelle3", label: "Large" },
                    { cmd: "echelle4", label: "Très large" }
                ]
                Bouton {
                    objectName: "btnE" + modelData.cmd.slice(1)
                    width: (root.width - 32 - 8) / 2
                    label: modelData.label
                    selectable: true
                    selected: root.echelle === modelData.cmd
                    onActivated: { root.echelle = modelData.cmd; root.fsCommand(modelData.cmd, "") }
                }
            }
        }

        Item { width: 1; height: 10 }
        Rectangle { width: parent.width; height: 1; color: "#b7c3cf" }
        Item { width: 1; height: 6 }
        Bouton {
            objectName: "btnAide"
            width: parent.width
            label: "Aide"
            onActivated: root.fsCommand("aide", "")
        }
        Bouton {
            objectName: "btnLimites"
            width: parent.width
            label: "Limites du modèle"
            onActivated: root.fsCommand("limites", "")
        }
        Bouton {
            objectName: "btnQuitter"
            width: parent.width
            label: "Quitter"
            tone: "#c0392b"
            onActivated: root.fsCommand("quitter", "")
        }
    }
}
