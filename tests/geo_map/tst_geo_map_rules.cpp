// The map's rules as tables: which marker a cluster gets and its label, the summary line, web
// Mercator's tile numbers, bounds and zoom rounding, the camera's zoom about a point, the tile
// colour, which tile addresses are refused and where a suite's tiles come from.
#include "suite_tiles.h"

#include "core/map/map_tile_colour.h"
#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"
#include "core/map/web_mercator.h"
#include "l10n/app_localizations.h"
#include "presentation/geo_map/geo_map_format.h"

#include <QtTest>

// Checks rules that need no server: most tests pass the rows of a table straight to static
// functions, and the two about the camera use a TiledMapView without a window. The expected values
// were fixed as numbers, so a change to a threshold, a rounding or a colour weight shows in the
// row it touches. The last test changes the process's environment and the tile template, which the
// others do not set, and puts both back at its end.
class TestGeoMapRules : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on both sides of each limit: the circle grows at 10 and at 100, the label
    // shrinks at 100 as it gets longer, and from 1000 the count is given in thousands. One decimal
    // is kept even when it is zero, so 1000 is "1.0k" and 1234 is "1.2k".
    void markers_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("hash");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("labelSize");
        QTest::addColumn<QString>("label");
        QTest::newRow("1 with a sample") << qint64(1) << true << "photo" << 36 << 13 << "1";
        QTest::newRow("1 without a hash") << qint64(1) << false << "count" << 36 << 13 << "1";
        QTest::newRow("2 with a sample") << qint64(2) << true << "count" << 36 << 13 << "2";
        QTest::newRow("9") << qint64(9) << true << "count" << 36 << 13 << "9";
        QTest::newRow("10") << qint64(10) << true << "count" << 44 << 13 << "10";
        QTest::newRow("99") << qint64(99) << true << "count" << 44 << 13 << "99";
        QTest::newRow("100") << qint64(100) << true << "count" << 54 << 12 << "100";
        QTest::newRow("999") << qint64(999) << true << "count" << 54 << 12 << "999";
        QTest::newRow("1000") << qint64(1000) << true << "count" << 54 << 12 << "1.0k";
        QTest::newRow("1234") << qint64(1234) << true << "count" << 54 << 12 << "1.2k";
        QTest::newRow("15400") << qint64(15400) << true << "count" << 54 << 12 << "15.4k";
    }
    // A photo marker needs a count of one and a hash to fetch the picture with. The sample id is
    // 42 in each row, so an id alone does not make a photo marker.
    void markers() {
        QFETCH(qint64, count);
        QFETCH(bool, hash);
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(int, labelSize);
        QFETCH(QString, label);
        GeoClusterEntity cluster{38.7, -9.1, count, qint64(42), hash ? std::optional<QString>("ab12") : std::nullopt};
        const bool photo = GeoMapMarkers::kindOf(cluster) == GeoMapMarkers::Kind::singlePhoto;
        QCOMPARE(photo ? QStringLiteral("photo") : QStringLiteral("count"), kind);
        QCOMPARE(GeoMapMarkers::circleSize(count), size);
        QCOMPARE(GeoMapMarkers::labelPixelSize(count), labelSize);
        QCOMPARE(GeoMapMarkers::countLabel(count), label);
    }

    void thumbnailHashIsOnePathSegment_data() {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("url");
        QTest::newRow("hex") << "ab12" << "http://h:90/api/gallery/thumb/ab12";
        // Each of these characters would change the meaning of the address if left as it is: the
        // slash starts a new segment, "?" a query and "#" a fragment, while a bare percent would
        // be taken for the start of an escape.
        QTest::newRow("slash, query, fragment, percent")
            << "a/b?c#d%e" << "http://h:90/api/gallery/thumb/a%2Fb%3Fc%23d%25e";
        QTest::newRow("dots") << ".." << "http://h:90/api/gallery/thumb/..";
    }
    // Compares the text of the address first and then parses it again, to see how a receiver would
    // divide it. The base's own path, /api, must stay in front.
    void thumbnailHashIsOnePathSegment() {
        QFETCH(QString, hash);
        QFETCH(QString, url);
        const QString made = GeoMapMarkers::thumbUrl(QUrl(QStringLiteral("http://h:90/api")), hash);
        QCOMPARE(made, url);
        // What the request names: the hash, whole, as the last segment of the path.
        const QUrl parsed(made);
        QVERIFY(!parsed.hasQuery() && !parsed.hasFragment());
        // Splits the encoded path before decoding. The other way round, the %2F of "a/b?c#d%e"
        // would become a slash and the last segment would be just a part of the hash.
        QCOMPARE(QUrl::fromPercentEncoding(parsed.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8()), hash);
    }

    // Photos and places choose their singular or plural separately, so one line can mix the two.
    // The number is written out in full here, as in 1200, and not shortened as on the markers.
    void summaryLine_data() {
        QTest::addColumn<qint64>("photos");
        QTest::addColumn<qint64>("places");
        QTest::addColumn<QString>("line");
        QTest::newRow("one cluster of 3") << qint64(3) << qint64(1) << "3 PHOTOS · 1 PLACE";
        QTest::newRow("one photo") << qint64(1) << qint64(1) << "1 PHOTO · 1 PLACE";
        QTest::newRow("many") << qint64(1200) << qint64(14) << "1200 PHOTOS · 14 PLACES";
    }
    void summaryLine() {
        QFETCH(qint64, photos);
        QFETCH(qint64, places);
        QFETCH(QString, line);
        // Asks for English by name, so the language of the machine running the test does not
        // matter.
        const auto en = AppLocalizations::lookup(QStringLiteral("en"));
        QCOMPARE(geoMapSummaryLine(*en, photos, places), line);
    }

    // At zoom z the world is 2^z tiles wide. London at 10: (-0.1278 + 180) / 360 * 1024 is about
    // 511.6, which is tile 511, and its Mercator height of about 340.5 gives 340. Fractions are
    // cut off, not rounded.
    void tileNumbers_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("tile");
        QTest::newRow("London at 10") << 51.5074 << -0.1278 << 10 << QPoint(511, 340);
        QTest::newRow("the whole world at 0") << 10.0 << 10.0 << 0 << QPoint(0, 0);
        QTest::newRow("Sydney at 2") << -33.8688 << 151.2093 << 2 << QPoint(3, 2);
        // Web Mercator ends near 85.05 degrees. Without the clamp, 89 degrees at zoom 3 would come
        // out at about -2 tiles, above the top row.
        QTest::newRow("beyond the square world") << 89.0 << -180.0 << 3 << QPoint(0, 0);
    }
    void tileNumbers() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, zoom);
        QFETCH(QPoint, tile);
        QCOMPARE(WebMercator::tileAt(lat, lon, zoom), tile);
        // Unit coordinates lead back to the position.
        const WebMercator::LatLon back = WebMercator::fromUnit(WebMercator::toUnit(lat, lon));
        // Compares with the clamped latitude, because a position beyond the edge comes back as the
        // edge: 89 returns as about 85.05.
        QVERIFY(std::fabs(back.latitude - WebMercator::clampLatitude(lat)) < 1e-9);
        QVERIFY(std::fabs(back.longitude - lon) < 1e-9);
    }

    // Halves go away from zero, so 2.5 becomes 3 and -0.5 becomes -1. Rounding halves to the even
    // number would give 2 and 0 instead.
    void zoomRounding_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("rounded");
        QTest::newRow("2.5") << 2.5 << 3;
        QTest::newRow("2.49") << 2.49 << 2;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("-0.5, away from zero") << -0.5 << -1;
        QTest::newRow("17.999") << 17.999 << 18;
    }
    void zoomRounding() {
        QFETCH(double, zoom);
        QFETCH(int, rounded);
        QCOMPARE(WebMercator::roundZoom(zoom), rounded);
    }

    // A tile is 256 pixels wide, so the world at zoom 2 measures 4 * 256 = 1024 pixels. A view of
    // 512 pixels then sees half of it, from -90 to 90.
    void bounds_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<double>>("expected"); // west, south, east, north
        const double edge = WebMercator::kMaxLatitude;
        QTest::newRow("the world at 2, exactly") << QSizeF(1024, 1024) << 2.0 << QList<double>{-180, -edge, 180, edge};
        // The view is wider and taller than the world, and the bounds stop at its edges. Carried
        // on, 1440 pixels would give about 253 degrees to each side.
        QTest::newRow("more than the world at 2") << QSizeF(1440, 1300) << 2.0 << QList<double>{-180, -edge, 180, edge};
        QTest::newRow("half its width at 2") << QSizeF(512, 1024) << 2.0 << QList<double>{-90, -edge, 90, edge};
    }
    // Centres the view at 0, 0, so west and east, and likewise south and north, must come out as
    // mirror images.
    void bounds() {
        QFETCH(QSizeF, size);
        QFETCH(double, zoom);
        QFETCH(QList<double>, expected);
        TiledMapView view;
        view.setSize(size);
        view.moveTo(0, 0, zoom);
        const WebMercator::Bounds b = view.bounds();
        const QList<double> got{b.west, b.south, b.east, b.north};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::fabs(got.at(i) - expected.at(i)) < 1e-6, qPrintable(QString::number(got.at(i))));
    }

    // Zooming about a point has to move the centre as well: the coordinate under the pointer is
    // read before and after, and must be the same though the scale has changed.
    void zoomKeepsThePlaceUnderThePointer() {
        TiledMapView view;
        view.setSize(QSizeF(1440, 900));
        view.moveTo(20, 0, 2);
        const QVariantMap before = view.coordinateAt(300, 200);
        // Jumps by more than three levels to a fraction of one, so neither small steps nor whole
        // zooms are taken for granted.
        view.zoomAround(300, 200, 5.25);
        QCOMPARE(view.zoom(), 5.25);
        const QVariantMap after = view.coordinateAt(300, 200);
        QVERIFY(std::fabs(before.value("latitude").toDouble() - after.value("latitude").toDouble()) < 1e-9);
        QVERIFY(std::fabs(before.value("longitude").toDouble() - after.value("longitude").toDouble()) < 1e-9);
        // Limits hold.
        view.setMaxZoom(18);
        // Asks for more than the limit, and the zoom stops at 18 without the call being refused.
        view.zoomAround(300, 200, 25);
        QCOMPARE(view.zoom(), 18.0);
        // Items of a layer: their offset from the layer's anchor stays small at the deepest zoom.
        const QVariantMap under = view.coordinateAt(300, 200);
        const double lat = under.value("latitude").toDouble(), lon = under.value("longitude").toDouble();
        const QPointF unit = view.unitOf(lat, lon);
        // Unit coordinates run from 0 to 1 across the world, so their difference times the world's
        // size is a distance in pixels. At zoom 18 the world is 256 * 2^18 = 67,108,864 pixels
        // wide, while the offset from a nearby anchor stays below the size of the view.
        const double offsetX = (unit.x() - view.layerUnitX()) * view.worldSize();
        const double offsetY = (unit.y() - view.layerUnitY()) * view.worldSize();
        QVERIFY(std::fabs(offsetX) < 1440 && std::fabs(offsetY) < 900);
        // The anchor's place in the view plus the item's offset must lead back to the pointer at
        // 300, 200, or markers would drift from the tiles.
        QVERIFY(std::fabs(view.layerX() + offsetX - 300) < 1e-3);
        QVERIFY(std::fabs(view.layerY() + offsetY - 200) < 1e-3);
    }

    // The rows fit a colour pulled towards its own luminance, keeping 0.4 of the distance. Red has
    // a luminance of about 54.2, so its red channel becomes 54.2 + 0.4 * 200.8, about 135, and the
    // others 0.6 * 54.2, about 33. A grey equals its luminance and so does not change.
    void tileColour_data() {
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<QRgb>("out");
        QTest::newRow("black") << qRgba(0, 0, 0, 255) << qRgba(0, 0, 0, 255);
        QTest::newRow("white") << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255);
        QTest::newRow("grey stays grey") << qRgba(128, 128, 128, 255) << qRgba(128, 128, 128, 255);
        QTest::newRow("alpha kept") << qRgba(90, 90, 90, 77) << qRgba(90, 90, 90, 77);
        QTest::newRow("red") << qRgba(255, 0, 0, 255) << qRgba(135, 33, 33, 255);
        QTest::newRow("green") << qRgba(0, 255, 0, 255) << qRgba(109, 211, 109, 255);
        // The alpha does not enter into the colour: the channels are worked out at full strength
        // and the 128 is passed on.
        QTest::newRow("blue, half transparent") << qRgba(0, 0, 255, 128) << qRgba(11, 11, 113, 128);
    }
    // Checks the same rule twice, for a single colour value, which must match exactly, and for a
    // whole image.
    void tileColour() {
        QFETCH(QRgb, in);
        QFETCH(QRgb, out);
        QCOMPARE(MapTileColour::apply(in), out);
        // A whole tile the same way; an opaque one stays opaque.
        QImage tile(4, 4, qAlpha(in) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        tile.fill(QColor::fromRgba(in));
        const QImage coloured = MapTileColour::applied(tile);
        QCOMPARE(coloured.hasAlphaChannel(), qAlpha(in) != 255);
        // A translucent tile is kept premultiplied: within a step of rounding.
        const QRgb got = coloured.convertToFormat(QImage::Format_ARGB32).pixel(2, 2);
        QCOMPARE(qAlpha(got), qAlpha(out));
        // Goes through red, green and blue by their bit positions in a QRgb; alpha was compared
        // exactly above.
        for (const int shift : {16, 8, 0})
            QVERIFY2(std::abs(int((got >> shift) & 0xff) - int((out >> shift) & 0xff)) <= 1,
                     qPrintable(QString::number(got, 16)));
    }

    // The tint is laid over the colour after it has been pulled towards grey. 200, 60, 40 becomes
    // 133, 77, 69 by the first step alone, and white under half black becomes 255 * 0.5, rounded
    // to 128.
    void tileTint_data() {
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QRgb>("out");
        QTest::newRow("none") << qRgb(200, 60, 40) << QColor() << qRgb(133, 77, 69);
        // A fully transparent tint gives the same result as an invalid QColor, so both mean no
        // tint.
        QTest::newRow("transparent") << qRgb(200, 60, 40) << QColor(0, 0, 0, 0) << qRgb(133, 77, 69);
        QTest::newRow("half black") << qRgb(255, 255, 255) << QColor::fromRgbF(0, 0, 0, 0.5) << qRgb(128, 128, 128);
        // The tint's share is 0.32. For red that is 128 * 0.68 + 12 * 0.32 = 90.9, rounded to 91,
        // and for blue 87.0 + 5.1, which gives 92.
        QTest::newRow("a third of a dark background")
            << qRgb(128, 128, 128) << QColor::fromRgbF(12 / 255.0, 14 / 255.0, 16 / 255.0, 0.32)
            << qRgb(91, 92, 92);
        QTest::newRow("alpha kept") << qRgba(255, 255, 255, 100) << QColor::fromRgbF(0, 0, 0, 0.5) << qRgba(128, 128, 128, 100);
    }
    // Goes through the image path, the one that takes a tint, and allows one step per channel for
    // rounding while alpha has to match exactly.
    void tileTint() {
        QFETCH(QRgb, in);
        QFETCH(QColor, tint);
        QFETCH(QRgb, out);
        QImage tile(2, 2, qAlpha(in) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        tile.fill(QColor::fromRgba(in));
        const QRgb got = MapTileColour::applied(tile, tint).convertToFormat(QImage::Format_ARGB32).pixel(1, 1);
        QCOMPARE(qAlpha(got), qAlpha(out));
        for (const int shift : {16, 8, 0})
            QVERIFY2(std::abs(int((got >> shift) & 0xff) - int((out >> shift) & 0xff)) <= 1,
                     qPrintable(QString::number(got, 16)));
    }

    // An address needs http or https as its scheme and the placeholders to fill in; without {y} or
    // {z}, different tiles would share one address.
    void tileAddresses_data() {
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://tile.example.org/{z}/{x}/{y}.png" << true;
        QTest::newRow("http with a port") << "http://127.0.0.1:9/tiles/{z}/{x}/{y}.png" << true;
        QTest::newRow("ftp") << "ftp://tile.example.org/{z}/{x}/{y}.png" << false;
        QTest::newRow("a file") << "file:///tmp/{z}/{x}/{y}.png" << false;
        QTest::newRow("no {y}") << "https://tile.example.org/{z}/{x}.png" << false;
        QTest::newRow("no {z}") << "https://tile.example.org/{x}/{y}.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void tileAddresses() {
        QFETCH(QString, urlTemplate);
        QFETCH(bool, accepted);
        // The refusal is a text, and an empty one means that the address is accepted.
        QCOMPARE(MapTileSource::refusal(urlTemplate).isEmpty(), accepted);
        // Fills in accepted templates alone. The numbers are zoom, x and y in that order, and they
        // differ from each other, so a mix-up of two placeholders would show in the path.
        if (accepted)
            QCOMPARE(MapTileSource::tileUrl(urlTemplate, 10, 511, 340).path().endsWith(QLatin1String("/10/511/340.png")), true);
    }

    // Whatever the build type (the variable of development builds counts for nothing here), a suite
    // starts with tiles from a dead local port, and a suite that shows tiles sets its own template.
    void aSuiteStartsWithTilesFromNowhereAndSetsItsOwn() {
        // Sets an address that would pass the rules, so if the variable counted here the next line
        // would see it in place of the dead port.
        qputenv("QUILLANE_MAP_TILE_URL", "https://tile.example.org/{z}/{x}/{y}.png");
        QCOMPARE(MapTileSource::applicationTemplate(), SuiteTiles::kNowhere);
        const QUrl nowhere = MapTileSource::tileUrl(MapTileSource::applicationTemplate(), 3, 1, 2);
        QCOMPARE(nowhere.host(), QStringLiteral("127.0.0.1"));
        // The dead address is well formed and is not refused, so a suite without tiles of its own
        // still goes through the ordinary building of addresses.
        QVERIFY(MapTileSource::refusal(SuiteTiles::kNowhere).isEmpty());
        const QString standIn = QStringLiteral("http://127.0.0.1:4711/tiles/{z}/{x}/{y}.png");
        MapTileSource::overrideTemplateForTesting(standIn);
        QCOMPARE(MapTileSource::applicationTemplate(), standIn);
        // The override stays in force until it is replaced, so the starting template is set again
        // for whatever runs after this test.
        MapTileSource::overrideTemplateForTesting(SuiteTiles::kNowhere);
        qunsetenv("QUILLANE_MAP_TILE_URL");
    }
};

// Images, colours and the map view belong to the GUI side of Qt, so this suite starts a full
// application where the other two use the core one.
QTEST_MAIN(TestGeoMapRules)
#include "tst_geo_map_rules.moc"
