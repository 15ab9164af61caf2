/*
 * Paints each tool picture as vector shapes on a 16-unit grid and wraps the result in an icon.
 * ToolIcon renders the same picture twice, at 16 and 32 pixels. Render clears a transparent square
 * pixmap, turns on antialiasing and scales the painter by size/16, so Draw's fixed coordinates fit
 * either size. Draw chooses the shapes for each picture from the shared palette and the Page and
 * Arrow helpers; every case and helper sets its own pen and brush before drawing.
 */
#include "widgets/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cimtekercs {

namespace {

const QColor kInk(40, 40, 48);
const QColor kPaper(252, 252, 248);
const QColor kFolder(236, 190, 70);
const QColor kBlue(46, 98, 176);
const QColor kGreen(40, 150, 60);

// Outlines a sheet whose top-right corner is cut off by 3.5 units, then draws the two edges of the
// flap. For example, r = (3.5, 1.5, 9, 13) cuts from (9, 1.5) to (12.5, 5).
void Page(QPainter& p, const QRectF& r) {
  QPainterPath page;
  const qreal fold = 3.5;
  page.moveTo(r.left(), r.top());
  page.lineTo(r.right() - fold, r.top());
  page.lineTo(r.right(), r.top() + fold);
  page.lineTo(r.right(), r.bottom());
  page.lineTo(r.left(), r.bottom());
  page.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPath(page);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// A triangle pointing left (dir -1) or right (dir 1) with its tip at x.
void Arrow(QPainter& p, qreal x, int dir) {
  QPolygonF tri;
  // The tip sits at y 8, the grid's middle, and the base is 6 units behind it from y 3 to 13.
  // Arrow(p, 6, -1) therefore spans x 6 to 12.
  tri << QPointF(x, 8) << QPointF(x - dir * 6, 3) << QPointF(x - dir * 6, 13);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kBlue);
  p.drawPolygon(tri);
}

// Many edges lie on half units, so a 1-unit pen covers whole pixels at 16 pixels rather than
// blurring across two.
void Draw(QPainter& p, ToolPicture picture) {
  switch (picture) {
    case ToolPicture::NewBook:
      Page(p, QRectF(3.5, 1.5, 9, 13));
      p.setPen(QPen(kBlue, 1));
      // Draws lines at y 6.5, 8.5, 10.5 and 12.5; the next one, 14.5, fails the < 13 test.
      for (qreal y = 6.5; y < 13; y += 2) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
      break;
    case ToolPicture::OpenBook: {
      p.setPen(QPen(kInk, 1));
      // The back panel is drawn first and darker, so the front flap painted afterwards covers its
      // lower part.
      p.setBrush(kFolder.darker(115));
      p.drawRect(QRectF(1.5, 3.5, 11, 10));
      p.setBrush(kFolder);
      QPolygonF front;
      front << QPointF(1.5, 13.5) << QPointF(4.5, 6.5) << QPointF(15.5, 6.5) << QPointF(12.5, 13.5);
      p.drawPolygon(front);
      break;
    }
    case ToolPicture::Save:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kBlue);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(kPaper);
      p.drawRect(QRectF(3.5, 1.5, 9, 6));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      // fillRect ignores the current pen and brush, so this block has no outline.
      p.fillRect(QRectF(9, 11, 1.5, 3), kInk);
      break;
    case ToolPicture::Find:
      // The handle is drawn before the lens, so the lens covers the handle's inner end.
      p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
      p.setPen(QPen(kInk, 1.3));
      p.setBrush(QColor(200, 225, 250));
      p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
      break;
    case ToolPicture::Print:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(170, 170, 176));
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      p.fillRect(QRectF(12, 8, 1.5, 1.5), kGreen);
      break;
    case ToolPicture::About: {
      p.setPen(QPen(kBlue.darker(130), 1));
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      // Without a pen, the white dot and bar of the "i" get no outline.
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
      p.drawRect(QRectF(7, 7, 2, 5.5));
      break;
    }
    case ToolPicture::Exit: {
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(150, 100, 60));
      p.drawRect(QRectF(2.5, 1.5, 7, 13));
      p.fillRect(QRectF(7.5, 7.5, 1, 1.5), kFolder);
      p.setPen(QPen(QColor(190, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(QPointF(9, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
      p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
      break;
    }
    case ToolPicture::First:
      p.fillRect(QRectF(3, 3, 2, 10), kInk);
      // Arrow tips at x 6 and 11 overlap into a double arrow that rests against the bar at x 3 to
      // 5.
      Arrow(p, 6, -1);
      Arrow(p, 11, -1);
      break;
    case ToolPicture::Last:
      Arrow(p, 5, 1);
      Arrow(p, 10, 1);
      p.fillRect(QRectF(11, 3, 2, 10), kInk);
      break;
    case ToolPicture::Back:
      Arrow(p, 4.5, -1);
      // The arrow's base is at x 10.5, so this shaft from x 10 to 14 joins it.
      p.fillRect(QRectF(10, 6.5, 4, 3), kBlue);
      break;
    case ToolPicture::Forward:
      Arrow(p, 11.5, 1);
      p.fillRect(QRectF(2, 6.5, 4, 3), kBlue);
      break;
    case ToolPicture::NewRecord:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 3.5, 11, 9));
      p.setPen(QPen(QColor(150, 150, 150), 1));
      p.drawLine(QPointF(3.5, 6.5), QPointF(8.5, 6.5));
      p.drawLine(QPointF(3.5, 9.5), QPointF(7.5, 9.5));
      // Two bars that cross at (13, 9) form a plus sign.
      p.fillRect(QRectF(10, 8, 6, 2), kGreen);
      p.fillRect(QRectF(12, 6, 2, 6), kGreen);
      break;
    case ToolPicture::Call: {
      QPainterPath handset;
      handset.moveTo(3, 2);
      handset.cubicTo(1, 4, 2, 9, 7, 13);
      handset.cubicTo(10, 15.5, 13, 15, 14, 13);
      handset.lineTo(11, 10);
      handset.lineTo(9, 11.5);
      handset.cubicTo(7, 10.5, 5.5, 9, 4.5, 7);
      handset.lineTo(6, 5);
      handset.closeSubpath();
      p.setPen(QPen(kInk, 1));
      p.setBrush(kGreen);
      p.drawPath(handset);
      break;
    }
    case ToolPicture::Mail:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
      p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
      break;
    case ToolPicture::Browse:
      p.setPen(QPen(kBlue.darker(130), 1));
      p.setBrush(QColor(120, 170, 230));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      // Without a brush, the meridian and the axes draw only lines over the filled globe.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 3, 6.5);
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      break;
    case ToolPicture::Check: {
      QPainterPath tick;
      tick.moveTo(2.5, 8.5);
      tick.lineTo(6.5, 12.5);
      tick.lineTo(13.5, 3.5);
      p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
      break;
    }
  }
}

QPixmap Render(ToolPicture picture, int size) {
  QPixmap pixmap(size, size);
  // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 32 the factor is 2, so the grid point (8, 8) lands on pixel (16, 16).
  p.scale(size / 16.0, size / 16.0);
  Draw(p, picture);
  return pixmap;
}

}  // namespace

QIcon ToolIcon(ToolPicture picture) {
  QIcon icon;
  // QIcon picks the pixmap closest to the requested size, so both sizes stay sharp.
  icon.addPixmap(Render(picture, 16));
  icon.addPixmap(Render(picture, 32));
  return icon;
}

}  // namespace cimtekercs
