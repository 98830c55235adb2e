/*
 * Collects file parts as ready-made header blocks with their raw bytes, and joins them with a
 * boundary into a multipart/form-data body. The boundary is fixed on the first call to bytes(),
 * boundary() or contentType(), so all three belong after the last addFile.
 */
#include "platform/MultipartBody.h"

#include <random>

namespace fv {

MultipartBody::MultipartBody(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartBody::addFile(const std::string& name, const std::string& fileName,
                            const std::string& contentType, const std::string& data,
                            const std::string& transferEncoding) {
    // name and fileName go between the quotes exactly as given.
    std::string headers =
        "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName + "\"\r\n";
    if (!contentType.empty())
        headers += "Content-Type: " + contentType + "\r\n";
    if (!transferEncoding.empty())
        headers += "Content-Transfer-Encoding: " + transferEncoding + "\r\n";
    parts_.push_back({std::move(headers), data});
}

void MultipartBody::chooseBoundary() {
    if (!boundary_.empty())
        return;
    std::random_device device;
    std::mt19937_64 gen(device());
    for (;;) {
        // Eight dashes and a random 64-bit decimal; a new one is drawn until no part's data
        // contains it.
        boundary_ = "--------" + std::to_string(gen());
        bool clash = false;
        for (const Part& part : parts_)
            clash = clash || part.data.find(boundary_) != std::string::npos;
        if (!clash)
            return;
    }
}

const std::string& MultipartBody::boundary() {
    chooseBoundary();
    return boundary_;
}

std::string MultipartBody::bytes() {
    chooseBoundary();
    std::string out;
    for (const Part& part : parts_) {
        // Each part is a delimiter line, its headers, a blank line, its data and CRLF; the body
        // ends with the closing "--" delimiter.
        out += "--" + boundary_ + "\r\n";
        out += part.headers;
        out += "\r\n";
        out += part.data;
        out += "\r\n";
    }
    out += "--" + boundary_ + "--\r\n";
    return out;
}

std::string MultipartBody::contentType() {
    return "multipart/form-data; boundary=" + boundary();
}

}  // namespace fv
