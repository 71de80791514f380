/*
 * Verifies a file against a detached Ed25519 signature with OpenSSL. The cheap checks of key and
 * signature size come first, then the key is parsed, and only then is the file opened and mapped.
 * Each failure leaves through one helper that fills in the reason, and owning pointers release the
 * OpenSSL objects on every path.
 */
#include "data/services/update_signature.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace UpdateSignature {

bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKeyPem, QString* error) {
    // Returns false so that callers can write "return fail(...)"; a null error pointer just drops
    // the reason. On success the error text is left untouched.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (publicKeyPem.trimmed().isEmpty())
        return fail(QStringLiteral("No update key in this build"));
    if (signature.size() != 64)
        return fail(QStringLiteral("The signature has %1 bytes, not 64").arg(signature.size()));

    // The buffer is not copied, so publicKeyPem must stay alive while the BIO is read.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // PEM can hold other key kinds, such as RSA, which would parse without trouble but not fit
    // this signature scheme.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        return fail(QStringLiteral("The update key is not an Ed25519 public key"));

    // The mapping lasts only as long as this object, so it must live until the verification is
    // done.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 size = file.size();
    // An empty file cannot be mapped; its signature is checked over no bytes.
    const uchar* bytes = size > 0 ? file.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!bytes)
        return fail(QStringLiteral("Cannot map the package: ") + file.errorString());

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, hence the null digest argument, and needs the whole
    // message in one call. Only 1 means a match: 0 and negative results are failures too.
    const bool valid = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                       EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                        size_t(signature.size()), bytes, size_t(size)) == 1;
    if (!valid)
        return fail(QStringLiteral("The package's signature does not match"));
    return true;
}

} // namespace UpdateSignature
