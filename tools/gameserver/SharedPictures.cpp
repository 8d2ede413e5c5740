/*
 * Turns the base64 text a player sends into a JPEG file in the shared folder and an https address
 * for it. Keep has SentPicture decode the text and run the bytes through libjpeg in IsJpeg, then
 * writes them under a temporary name, renames the file and trims the folder. What is wrong with
 * the picture is told in the refusal, what goes wrong on disk in the error.
 */
#include "tools/gameserver/SharedPictures.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "tools/gameserver/LocalServer.h"

namespace gameserver {
namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, which Fail and Warn
// cast to the whole struct.
struct Decoding {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

// libjpeg requires that its error_exit does not return, so this jumps back to the setjmp in
// IsJpeg, which must still be on the stack.
void Fail(j_common_ptr info) {
    auto* decoding = reinterpret_cast<Decoding*>(info->err);
    (*info->err->format_message)(info, decoding->message);
    std::longjmp(decoding->jump, 1);
}

// A warning is data the decoder made up (a cut or damaged stream): such a picture is not taken either.
void Warn(j_common_ptr info, int level) {
    auto* decoding = reinterpret_cast<Decoding*>(info->err);
    // Negative levels are warnings, the others mere trace output. The first warning's message is
    // the one kept.
    if (level < 0 && !decoding->warned) {
        decoding->warned = true;
        (*info->err->format_message)(info, decoding->message);
    }
}

// The bytes of standard base64 with '=' fill, at most `maxBytes` of them; none otherwise.
std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxBytes) {
    // Four characters give three bytes, of which up to two may be fill, hence the slack of 2. With
    // a bound of 4, the 8 characters of "QUJDRA==" count as 6 here and pass, and then decode to 4
    // bytes. The exact check comes after decoding; this one refuses a far too long text before
    // memory is reserved for it.
    if (text.size() % 4 != 0 || text.size() / 4 * 3 > maxBytes + 2)
        return std::nullopt;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::uint32_t group = 0;
        int fill = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text[at + i];
            const bool last = at + 4 == text.size();
            // Fill may stand in the last group alone, as its fourth character or its third and
            // fourth: "QUI=" and "QQ==" pass, "QQ=A" does not.
            if (c == '=' && last && i >= 2 && (i == 3 || text[at + 3] == '=')) {
                ++fill;
                group <<= 6;
                continue;
            }
            const std::size_t value = alphabet.find(c);
            if (value == std::string_view::npos || fill > 0)
                return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // The group holds 24 bits, highest byte first. "QQ==" makes 0x410000, so the single byte
        // 0x41 is taken and the two filled ones are left out.
        bytes.push_back(static_cast<char>(group >> 16));
        if (fill < 2)
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (fill < 1)
            bytes.push_back(static_cast<char>(group & 0xFF));
    }
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

}  // namespace

bool IsJpeg(std::string_view bytes, int maxSide, std::string& reason) {
    // The start and end markers, before the decoder is asked at all.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        reason = "not a JPEG picture";
        return false;
    }
    jpeg_decompress_struct info{};
    Decoding decoding{};
    // The handlers are set before the decoder is created, since creating it can already fail
    // through them.
    info.err = jpeg_std_error(&decoding.manager);
    decoding.manager.error_exit = &Fail;
    decoding.manager.emit_message = &Warn;
    // setjmp gives 0 at first, and 1 when Fail jumps back here. As info starts zeroed, destroying
    // it also works when creation itself failed.
    if (setjmp(decoding.jump) != 0) {
        jpeg_destroy_decompress(&info);
        reason = std::string("not a whole JPEG picture: ") + decoding.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // The size is checked from the header, before memory for rows is set up or pixels are decoded.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        jpeg_destroy_decompress(&info);
        reason = "not a JPEG picture of at most " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(static_cast<std::size_t>(info.output_width) * info.output_components);
    // The rows are decoded just to bring damage to light, so one buffer is overwritten again and
    // again.
    while (info.output_scanline < info.output_height && !decoding.warned) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    // Finishing before the last row was read is an error to libjpeg, so it is skipped after a
    // warning. Finishing reads on to the end marker and may itself warn, which is why the flag is
    // looked at again below.
    if (!decoding.warned)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (decoding.warned) {
        reason = std::string("not a whole JPEG picture: ") + decoding.message;
        return false;
    }
    return true;
}

SharedPictures::SharedPictures(std::filesystem::path dataDir, std::string host, std::size_t keptPictures)
    : dataDir_(std::move(dataDir)), host_(std::move(host)), keptPictures_(keptPictures) {}

std::optional<std::string> SentPicture(std::string_view base64, std::string& refusal) {
    std::optional<std::string> picture = DecodeBase64(base64, SharedPictures::maxPictureBytes);
    // Empty text decodes to no bytes without an error, so it needs a refusal of its own.
    if (!picture || picture->empty()) {
        refusal = "the image is not base64 of at most " + std::to_string(SharedPictures::maxPictureBytes) +
                  " bytes";
        return std::nullopt;
    }
    if (!IsJpeg(*picture, SharedPictures::maxSide, refusal))
        return std::nullopt;
    return picture;
}

std::optional<std::string> SharedPictures::Keep(std::string_view base64, std::string& refusal,
                                                std::string& error) const {
    const std::optional<std::string> picture = SentPicture(base64, refusal);
    if (!picture)
        return std::nullopt;
    std::error_code failed;
    std::filesystem::create_directories(Folder(), failed);
    if (failed) {
        error = "cannot make " + Folder().string() + ": " + failed.message();
        return std::nullopt;
    }
    // The name is the server's own: nothing the client sent reaches the path. It starts with the time, so
    // that pictures kept within one tick of the files' clock still sort by age.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    std::string stamp = std::to_string(nanoseconds);
    // Padding to 20 digits makes the order of the names as text the order of their times; a
    // 19-digit stamp gets one zero in front.
    stamp.insert(0, stamp.size() < 20 ? 20 - stamp.size() : 0, '0');
    const std::string name = stamp + "-" + RandomKey().substr(0, 16) + ".jpg";
    const std::filesystem::path file = Folder() / name;
    // The picture gets its .jpg name once it is written whole. Until then its extension is .part,
    // which DropOldest passes over.
    const std::filesystem::path part = Folder() / (name + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(picture->data(), static_cast<std::streamsize>(picture->size()));
        // Closing flushes what is still buffered, so a write that fails late shows in the test
        // below.
        out.close();
        if (!out) {
            std::filesystem::remove(part, failed);
            error = "cannot write " + part.string();
            return std::nullopt;
        }
    }
    std::filesystem::rename(part, file, failed);
    if (failed) {
        std::filesystem::remove(part, failed);
        error = "cannot keep " + file.string();
        return std::nullopt;
    }
    DropOldest();
    return "https://" + host_ + pagePath + name;
}

// Sorts by write time, then by path, so the time in the name settles ties. Errors here are not
// reported: the new picture is kept and Keep still gives its address.
void SharedPictures::DropOldest() const {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(Folder(), failed), end; !failed && entry != end;
         entry.increment(failed))
        if (entry->path().extension() == ".jpg")
            kept.emplace_back(std::filesystem::last_write_time(entry->path(), failed), entry->path());
    // This return also keeps the unsigned subtraction below from wrapping around. With 502
    // pictures and a bound of 500, the first two go.
    if (kept.size() <= keptPictures_)
        return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t at = 0; at < kept.size() - keptPictures_; ++at)
        std::filesystem::remove(kept[at].second, failed);
}

}  // namespace gameserver
