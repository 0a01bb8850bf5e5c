import QtQuick

Item {
    id: root
    width: 1000
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    // A button of the bottom bar, made by the Repeaters below from an entry of their model:
    // name, label, command, and primary for the one that leads back.
    Component {
        id: bouton
        Rectangle {
            id: b
            objectName: modelData.name
            readonly property bool primary: modelData.primary === true
            width: Math.max(160, caption.implicitWidth + 48)
            height: 50
            radius: 10
            color: primary ? (area.pressed ? "#24587f" : area.containsMouse ? "#3a80b4" : "#2f6f9f")
                           : (area.pressed ? "#c9dbeb" : area.containsMouse ? "#e6f0f9" : "#ffffff")
            border.color: primary ? "#24587f" : area.containsMouse || area.pressed ? "#2f6f9f" : "#a3b3c3"
            border.width: !primary && area.containsMouse ? 2 : 1
            Text {
                id: caption
                anchors.centerIn: parent
                anchors.verticalCenterOffset: area.pressed ? 2 : 0
                text: modelData.label
                font.pixelSize: 18
                font.bold: true
                color: b.primary ? "#ffffff" : "#1d2733"
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.fsCommand(modelData.command, "")
            }
        }
    }

    Rectangle { anchors.fill: parent; color: "#f6f4ef" }

    Rectangle {
        width: parent.width; height: 60
        color: "#1f3b57"
        Text {
            x: 40; anchors.verticalCenter: parent.verticalCenter
            text: "Limites du modèle"
            font.pixelSize: 28; font.bold: true; color: "#ffffff"
        }
        Text {
            anchors.right: parent.right; anchors.rightMargin: 40
            anchors.verticalCenter: parent.verticalCenter
            text: "Ce que le modèle simplifie"
            font.pixelSize: 18; color: "#c9d8e6"
        }
    }

    Grid {
        id: cards
        x: 40; y: 74
        columns: 3
        columnSpacing: 16
        rowSpacing: 10
        Repeater {
            model: [
                { t: "Une courbe fixe",
                  d: "Ici, chaque température donne toujours la même fréquence, lue dans un tableau. Une vraie "
                   + "fibre répond aussi à la vitesse du réchauffement\u00a0: une chaleur brutale déclenche "
                   + "une bouffée de potentiels d'action." },
                { t: "Ni adaptation, ni fatigue, ni sensibilisation",
                  d: "Une vraie fibre s'adapte et se fatigue. Après une brûlure, son seuil baisse et une "
                   + "chaleur modérée devient douloureuse\u00a0: c'est l'hyperalgésie." },
                { t: "La température de surface",
                  d: "Le modèle utilise la température de la surface de la peau. Les terminaisons nerveuses "
                   + "sont plus profondes\u00a0: elles chauffent plus tard et un peu moins." },
                { t: "Une seule fibre",
                  d: "La microélectrode enregistre une seule fibre. Pour que l'on ait mal, il faut l'activité "
                   + "de nombreuses fibres à la fois." },
                { t: "Deux sortes de fibres seulement",
                  d: "Il existe aussi des nocicepteurs Aδ et C de plusieurs types, des nocicepteurs "
                   + "«\u00a0silencieux\u00a0», réveillés par une inflammation, et des fibres du froid." },
                { t: "La nociception n'est pas la douleur",
                  d: "La fibre transmet un message de danger. C'est le cerveau qui construit la douleur\u00a0: "
                   + "il filtre ce message et lui donne plus ou moins d'importance." },
                { t: "Pas de brûlure",
                  d: "Au-dessus d'environ 50\u00a0°C, la peau est abîmée\u00a0: c'est une brûlure. Le modèle "
                   + "l'ignore et continue comme si la peau restait intacte." },
                { t: "Des potentiels trop réguliers",
                  d: "Le modèle produit des potentiels d'action régulièrement espacés. Ceux d'une vraie fibre "
                   + "sont irréguliers." },
                { t: "Des données animales",
                  d: "Les réponses du modèle viennent surtout d'expériences chez le singe et le chat, plus "
                   + "rarement chez l'être humain." }
            ]
            Rectangle {
                width: (920 - 2 * cards.columnSpacing) / 3
                height: 184
                radius: 10
                color: "#ffffff"
                border.color: "#d8d2c6"; border.width: 1
                Rectangle {
                    x: 14; y: 14; width: 28; height: 28; radius: 14
                    color: "#c0392b"
                    Text {
                        anchors.centerIn: parent
                        text: String(index + 1)
                        font.pixelSize: 16; font.bold: true; color: "#ffffff"
                    }
                }
                Text {
                    id: title
                    x: 52; y: 16; width: parent.width - 52 - 12
                    text: modelData.t
                    wrapMode: Text.WordWrap
                    font.pixelSize: 17; font.bold: true; color: "#2a4d6e"
                }
                Text {
                    x: 14; y: title.y + title.height + 8; width: parent.width - 28
                    text: modelData.d
                    wrapMode: Text.WordWrap
                    font.pixelSize: 15; color: "#1d2733"
                }
            }
        }
    }

    Row {
        x: 40; y: 662
        spacing: 16
        Repeater {
            model: [
                { name: "btnShowschema", label: "Voir le schéma", command: "showschema" },
                { name: "btnShowphoto", label: "Voir la photographie", command: "showphoto" }
            ]
            delegate: bouton
        }
    }
    Row {
        x: 960 - width; y: 662
        Repeater {
            model: [{ name: "btnRetour", label: "Retour", command: "quitter", primary: true }]
            delegate: bouton
        }
    }
}
