/*
 * Paints the program icon and the tool bar symbols with QPainter instead of loading images.
 * ProgrammSymbol paints once and keeps the result; SymbolleistenSymbol paints anew on each call
 * from the palette passed in, so after a palette change the symbols must be requested again. Its
 * helper lambdas share one painter, and a switch on the command id combines them. Both need a
 * running QGuiApplication, as they create pixmaps.
 */
#include "resources/ui/Symbole.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "resources/Befehle.h"

using namespace befehl;

namespace symbole {

QIcon ProgrammSymbol()
{
    static const QIcon symbol = [] {
        QIcon icon;
        for (int groesse : {16, 32, 48, 64}) {
            QPixmap pm(groesse, groesse);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // The drawing is laid out on a 64 by 64 grid and scaled to each size: at 16 pixels s
            // is 0.25, so the frame pen of 3 becomes 0.75 pixels wide.
            const double s = groesse / 64.0;
            p.scale(s, s);
            p.setPen(QPen(QColor(20, 60, 120), 3));
            p.setBrush(QColor(40, 100, 180));
            p.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
            p.setPen(QPen(QColor(255, 255, 255, 160), 2));
            p.drawLine(QPointF(10, 26), QPointF(54, 26));
            p.setPen(QPen(QColor(255, 80, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath kurve;
            kurve.moveTo(10, 34);
            kurve.cubicTo(18, 20, 24, 46, 32, 32);
            kurve.cubicTo(40, 18, 46, 44, 54, 30);
            // Otherwise drawPath would close the open curve and fill it with the brush of the
            // body.
            p.setBrush(Qt::NoBrush);
            p.drawPath(kurve);
            p.end();
            icon.addPixmap(pm);
        }
        return icon;
    }();
    return symbol;
}

// Outlines and letters in the palette's text colour, sheets in its base colour, so that the
// symbols show under a dark palette too.
QIcon SymbolleistenSymbol(int id, const QPalette& palette, const QColor& dateiViewer)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dunkel = palette.color(QPalette::WindowText);
    const QColor papier = palette.color(QPalette::Base);
    // Splits the lightness scale of 0 to 255 in the middle; the lens, the grid and the comment
    // bubble choose their fixed colours by it.
    const bool hell = papier.lightness() >= 128;
    const QPen stift(dunkel, 1.5);
    p.setPen(stift);
    // The helpers expect the pen stift on entry, and those that change the pen put it back. The
    // brush stays as last set, so a case has to choose its own before drawing a filled shape.
    auto blatt = [&](const QColor& fuellung) {
        p.setBrush(fuellung);
        p.drawRect(QRectF(5.5, 2.5, 13, 19));
    };
    auto lupe = [&](double x, double y) {
        p.setBrush(hell ? QColor(220, 235, 255) : QColor(40, 70, 110));
        p.setPen(QPen(dunkel, 1.6));
        p.drawEllipse(QPointF(x, y), 4.5, 4.5);
        p.setPen(QPen(dunkel, 2.4, Qt::SolidLine, Qt::RoundCap));
        // The handle starts 3.2 right of and below the centre, about 4.53 away on the diagonal and
        // so at the rim of radius 4.5.
        p.drawLine(QPointF(x + 3.2, y + 3.2), QPointF(x + 7, y + 7));
        p.setPen(stift);
    };
    auto zeilen = [&](int n, double x0, double x1) {
        // From 6.5 on in steps of 3, five lines end at 18.5 inside the sheet; a sixth would fall
        // on its lower edge at 21.5.
        for (int i = 0; i < n; ++i) p.drawLine(QPointF(x0, 6.5 + i * 3), QPointF(x1, 6.5 + i * 3));
    };
    auto pfeil = [&](bool rechts) {
        QPainterPath path;
        // The sign mirrors the arrow about x = 12: tail 5 and tip 20 to the right, tail 19 and tip
        // 4 to the left.
        const double s = rechts ? 1 : -1;
        path.moveTo(12 - s * 7, 9);
        path.lineTo(12 + s * 1, 9);
        path.lineTo(12 + s * 1, 4);
        path.lineTo(12 + s * 8, 12);
        path.lineTo(12 + s * 1, 20);
        path.lineTo(12 + s * 1, 15);
        path.lineTo(12 - s * 7, 15);
        path.closeSubpath();
        p.setBrush(QColor(60, 120, 200));
        p.drawPath(path);
    };
    auto text = [&](const QString& t, int groesse, const QColor& farbe) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(groesse);
        f.setBold(true);
        p.setFont(f);
        p.setPen(farbe);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, t);
        p.setPen(stift);
    };
    switch (id) {
    case kOeffnen: {
        p.setBrush(QColor(240, 200, 80));
        QPainterPath path;
        path.moveTo(2.5, 6.5);
        path.lineTo(9, 6.5);
        path.lineTo(11, 8.5);
        path.lineTo(21.5, 8.5);
        path.lineTo(21.5, 19.5);
        path.lineTo(2.5, 19.5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case kDiagrammDrucken:
        p.setBrush(papier);
        p.drawRect(QRectF(7.5, 2.5, 9, 7));
        p.setBrush(palette.color(QPalette::Mid));
        p.drawRect(QRectF(3.5, 9.5, 17, 8));
        // Drawn last, so that this sheet covers the lower part of the body, from 15.5 to 17.5.
        p.setBrush(papier);
        p.drawRect(QRectF(7.5, 15.5, 9, 6));
        break;
    case kSeitenansicht:
        blatt(papier);
        p.setPen(QPen(QColor(200, 0, 0), 1.2));
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(9, 7), QPointF(11, 11), QPointF(13, 6), QPointF(17, 9)}));
        p.setPen(stift);
        lupe(13, 14);
        break;
    case kSeitenansichtAuswertung:
        blatt(papier);
        zeilen(4, 8, 16);
        lupe(13, 14);
        break;
    case kDateiViewer:
        blatt(dateiViewer);
        zeilen(5, 8, 16);
        break;
    case kSeiteZurueck: pfeil(false); break;
    case kSeiteWeiter: pfeil(true); break;
    case kZoom: lupe(10, 10); break;
    case kStreifenUmschalten: text(QStringLiteral("2/3"), 11, dunkel); break;
    case kRaster2m:
        p.setPen(QPen(hell ? QColor(0, 120, 0) : QColor(90, 200, 90), 1));
        for (int i = 0; i < 5; ++i) {
            p.drawLine(QPointF(3.5 + i * 4.25, 3), QPointF(3.5 + i * 4.25, 21));
            p.drawLine(QPointF(3, 3.5 + i * 4.25), QPointF(21, 3.5 + i * 4.25));
        }
        break;
    case kMessungskommentare:
        p.setBrush(hell ? QColor(255, 255, 200) : QColor(90, 90, 40));
        p.drawRoundedRect(QRectF(2.5, 3.5, 19, 12), 3, 3);
        p.drawLine(QPointF(7, 15.5), QPointF(5, 20));
        break;
    case kMessungskopfdaten:
        blatt(papier);
        p.setBrush(QColor(60, 120, 200));
        p.drawRect(QRectF(5.5, 2.5, 13, 5));
        break;
    case kFreienTextEinfuegen: text(QStringLiteral("T+"), 12, dunkel); break;
    case kFreieTexte: text(QStringLiteral("T"), 15, dunkel); break;
    case kBereichstextEinfuegen: text(QStringLiteral("[T]+"), 9, dunkel); break;
    case kBereichstexte: text(QStringLiteral("[T]"), 11, dunkel); break;
    // Of the ids in the tool bar table, kSymbol32830 has no case of its own and gets this mark.
    default: text(QStringLiteral("?"), 14, dunkel); break;   // greyed by the icon when disabled
    }
    p.end();
    return QIcon(pm);
}

}  // namespace symbole
