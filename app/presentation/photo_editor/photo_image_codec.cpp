/*
 * Turns photo bytes into 32-bit images and turns an edited image back into a JPEG that carries the
 * source's metadata. Decoding picks its route from the leading bytes: HEIF brands go to
 * HeifDecoder, everything else to Qt's reader. Encoding has two stages that must run in this
 * order: Qt writes the pixels, then exiv2 reopens the finished bytes and puts the metadata on
 * them. A failure in the second stage costs only the metadata, not the JPEG.
 */
#include "presentation/photo_editor/photo_image_codec.h"

#include "core/media/heif_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <exiv2/exiv2.hpp>

Q_LOGGING_CATEGORY(lcPhotoCodec, "quillane.photoeditor.codec")

namespace PhotoImageCodec {

namespace {
// Bytes 4 to 7 must read "ftyp" and bytes 8 to 11 are the major brand, hence the minimum of 12
// bytes. The list of compatible brands that follows is not examined.
bool looksLikeHeif(const QByteArray& bytes) {
    if (bytes.size() < 12 || bytes.mid(4, 4) != "ftyp")
        return false;
    const QByteArray brand = bytes.mid(8, 4);
    return brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1" || brand == "heim" ||
           brand == "heis" || brand == "hevc" || brand == "avif";
}

// exiv2 as built here reads nothing from a HEIC: its blocks come through libheif, decoded by exiv2's
// own parsers. A block that does not parse is left out.
void readHeifMetadata(const QByteArray& source, Exiv2::ExifData& exif, Exiv2::XmpData& xmp,
                      Exiv2::DataBuf& profile) {
    const HeifDecoder::Metadata blocks = HeifDecoder::metadata(source);
    // EXIF and XMP each have their own try block, so that a broken EXIF block does not cost the
    // XMP.
    try {
        if (!blocks.exif.isEmpty())
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(blocks.exif.constData()),
                                      uint32_t(blocks.exif.size()));
    } catch (const Exiv2::Error& e) {
        qCWarning(lcPhotoCodec) << "HEIC EXIF not read:" << e.what();
        // The parser may have added entries before it threw; clearing drops the half-read set.
        exif.clear();
    }
    try {
        if (!blocks.xmp.isEmpty() && Exiv2::XmpParser::decode(xmp, blocks.xmp.toStdString()) != 0)
            xmp.clear();
    } catch (const Exiv2::Error& e) {
        qCWarning(lcPhotoCodec) << "HEIC XMP not read:" << e.what();
        xmp.clear();
    }
    // DataBuf copies the bytes, so the profile outlives `blocks`.
    if (!blocks.icc.isEmpty())
        profile = Exiv2::DataBuf(reinterpret_cast<const Exiv2::byte*>(blocks.icc.constData()), long(blocks.icc.size()));
}

// Copies the source's metadata onto the freshly written JPEG in `jpeg`.
bool copyMetadata(QByteArray& jpeg, const QByteArray& source, QSize size, const QByteArray& icc) {
    try {
        Exiv2::ExifData exif;
        Exiv2::IptcData iptc;
        Exiv2::XmpData xmp;
        Exiv2::DataBuf profile;
        if (looksLikeHeif(source)) {
            readHeifMetadata(source, exif, xmp, profile);
        } else {
            try {
                auto in = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(source.constData()),
                                                    long(source.size()));
                in->readMetadata();
                exif = in->exifData();
                iptc = in->iptcData();
                xmp = in->xmpData();
                if (in->iccProfileDefined())
                    profile = Exiv2::DataBuf(in->iccProfile()->pData_, in->iccProfile()->size_);
            } catch (const Exiv2::Error&) {
                // A source exiv2 cannot read (a GIF, say) simply has nothing to keep.
            }
        }
        // With nothing to carry over, the JPEG stays exactly as Qt wrote it.
        if (exif.empty() && iptc.empty() && xmp.empty() && profile.size_ == 0)
            return true;
        // The source's thumbnail would still show the photo before the edit.
        Exiv2::ExifThumb(exif).erase();
        // The pixels are already upright; the source's old tag, say 6, would make viewers turn
        // them a second time.
        exif["Exif.Image.Orientation"] = uint16_t(1);
        exif["Exif.Photo.PixelXDimension"] = uint32_t(size.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(size.height());
        if (xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end())
            xmp["Xmp.tiff.Orientation"] = "1";
        auto out = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                             long(jpeg.size()));
        out->readMetadata();
        out->setExifData(exif);
        out->setIptcData(iptc);
        out->setXmpData(xmp);
        // The source's own profile wins and the image's is the fallback. The false argument skips
        // exiv2's validity test of the profile.
        if (profile.size_ > 0)
            out->setIccProfile(profile, false);
        else if (!icc.isEmpty()) {
            Exiv2::DataBuf own(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
            out->setIccProfile(own, false);
        }
        // The image was opened from memory, so this changes exiv2's buffer and not `jpeg`; the
        // result has to be read back.
        out->writeMetadata();
        Exiv2::BasicIo& io = out->io();
        io.open();
        Exiv2::DataBuf written = io.read(long(io.size()));
        io.close();
        // The only write to `jpeg`, made after every step that can throw, so an error leaves the
        // caller's bytes as they were.
        jpeg = QByteArray(reinterpret_cast<const char*>(written.pData_), int(written.size_));
        return true;
    } catch (const Exiv2::Error& e) {
        qCWarning(lcPhotoCodec) << "metadata not kept:" << e.what();
        return false;
    }
}
} // namespace

QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    if (looksLikeHeif(bytes))
        return HeifDecoder::decode(bytes).convertToFormat(QImage::Format_RGB32);
    // This limit is static and holds for the whole process. At 4 bytes a pixel, 1024 MB allows
    // about 268 million pixels.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read(); // a GIF's first frame
    if (image.isNull())
        qCInfo(lcPhotoCodec) << "not decoded:" << reader.errorString();
    // The pixel operations cast rows to QRgb, so the image must have 32 bits a pixel whatever the
    // file held.
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

QByteArray encode(const QImage& image, const QByteArray& source) {
    QByteArray jpeg;
    {
        // The inner scope ends the writer and the buffer before copyMetadata replaces the array
        // they write into.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kJpegQuality);
        if (!writer.write(image)) {
            qCWarning(lcPhotoCodec) << "not encoded:" << writer.errorString();
            return {};
        }
    }
    copyMetadata(jpeg, source, image.size(),
                 image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray());
    return jpeg;
}

} // namespace PhotoImageCodec
