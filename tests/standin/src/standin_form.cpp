/*
 * Splits a multipart/form-data body by walking from one boundary delimiter to the next, and keeps
 * the parts already read when it meets the closing delimiter or a part that is cut short.
 */
#include "standin_form.h"

QList<StandinFormPart> standinFormParts(const StandinRequest& request) {
    QList<StandinFormPart> parts;
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const int semi = boundary.indexOf(';');
    if (semi >= 0)
        boundary = boundary.left(semi);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        const QByteArray head = body.mid(pos, headEnd - pos);
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            break;
        StandinFormPart part;
        part.body = body.mid(headEnd + 4, next - headEnd - 4);
        for (const QByteArray& raw : head.split('\n')) {
            const QByteArray line = raw.trimmed();
            const QByteArray lower = line.toLower();
            if (lower.startsWith("content-type:")) {
                part.contentType = line.mid(13).trimmed();
                continue;
            }
            if (!lower.startsWith("content-disposition"))
                continue;
            const auto value = [&line](const QByteArray& key) {
                const qsizetype k = line.indexOf(key + "=\"");
                if (k < 0)
                    return QByteArray();
                const qsizetype start = k + key.size() + 2;
                return line.mid(start, line.indexOf('"', start) - start);
            };
            // The leading space keeps this from matching inside filename="...", which would return
            // the file name as the field name.
            part.name = value(" name");
            part.fileName = value("filename");
        }
        parts.append(part);
        // Skips the line break so that pos is at the delimiter again, as the loop expects.
        pos = next + 2;
    }
    return parts;
}
