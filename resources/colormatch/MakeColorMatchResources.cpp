// Writes the colour-match resources of the bundle: the flatbed and feeder
// lattices (24-bit BMP files of 35,937 x 1 pixels holding a neutral 33^3
// lattice) and the tone table (the identity). Usage: make-colormatch-resources DIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 33;
constexpr uint32_t kEntries = kNodes * kNodes * kNodes;
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kRowBytes = (3 * kEntries + 3) / 4 * 4;  // BMP rows end on 4 bytes
constexpr int kPixelsPerMetreAt72Dpi = 2835;

// Node k stands for the input value 8k, the last node for 255.
uint8_t nodeValue(int k) { return static_cast<uint8_t>(k * 8 > 255 ? 255 : k * 8); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<uint8_t> neutralLatticeBmp() {
    std::vector<uint8_t> out;
    const uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes;
    put16(out, 0x4D42);  // "BM"
    put32(out, offBits + kRowBytes);
    put16(out, 0);
    put16(out, 0);
    put32(out, offBits);
    put32(out, kInfoHeaderBytes);
    put32(out, kEntries);  // width
    put32(out, 1);         // height
    put16(out, 1);         // planes
    put16(out, 24);        // bits per pixel
    put32(out, 0);         // no compression
    put32(out, kRowBytes);
    put32(out, kPixelsPerMetreAt72Dpi);
    put32(out, kPixelsPerMetreAt72Dpi);
    put32(out, 0);
    put32(out, 0);
    // Entry (p, q, r) at 3 x (1089p + 33q + r); its bytes give the output bytes
    // 2, 1, 0, so a neutral entry stores (value of r, value of q, value of p).
    for (int p = 0; p < kNodes; ++p) {
        for (int q = 0; q < kNodes; ++q) {
            for (int r = 0; r < kNodes; ++r) {
                out.push_back(nodeValue(r));
                out.push_back(nodeValue(q));
                out.push_back(nodeValue(p));
            }
        }
    }
    out.resize(offBits + kRowBytes, 0);
    return out;
}

std::string identityToneText() {
    std::string text;
    for (int k = 0; k < 256; ++k) text += std::to_string(k) + "\n";
    return text;
}

bool writeFile(const std::string& path, const void* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<uint8_t> lattice = neutralLatticeBmp();
    const std::string tone = identityToneText();
    const bool ok = writeFile(folder + "orvan32_fb.bmp", lattice.data(), lattice.size()) &&
                    writeFile(folder + "orvan32_adf.bmp", lattice.data(), lattice.size()) &&
                    writeFile(folder + "GAMATbl_orvan.txt", tone.data(), tone.size());
    return ok ? 0 : 1;
}
