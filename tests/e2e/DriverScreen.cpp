// Pictures of the program's windows, copied from the screen (the prefix's virtual desktop).
#include "tests/e2e/Driver.h"
#include "tests/support/FileTree.h"

namespace e2e {

// Rows are width pixels of 4 bytes stored B, G, R, 0, so for width 100 the pixel (2, 1) starts at
// byte (100 + 2) * 4 = 408; x and y must lie inside the image.
COLORREF Image::At(int x, int y) const {
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return RGB(p[2], p[1], p[0]);
}

Image Capture(HWND window) {
    Image image;
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return image;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // Copies from the screen's device context, so whatever lies over the window at that moment is
    // in the picture; CAPTUREBLT also takes in layered windows.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT)) {
            // Makes GDI finish the copy before the bits are read directly.
            GdiFlush();
            const auto* first = static_cast<const unsigned char*>(bits);
            image.pixels.assign(first, first + static_cast<size_t>(width) * height * 4);
            image.width = width;
            image.height = height;
        }
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // On any failure the image stays empty, with width and height 0.
    return image;
}

namespace {

BOOL CALLBACK FindPendingPaint(HWND child, LPARAM param) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = true;
        // Stops the enumeration at the first child found still waiting to paint.
        return FALSE;
    }
    return TRUE;
}

// True while the window or one of its visible children still has an area waiting to be painted.
bool PaintPending(HWND window) {
    bool pending = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!pending)
        EnumChildWindows(window, &FindPendingPaint, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

} // namespace

Image CaptureSettled(HWND window) {
    // Ask for the pending painting now; once the program has painted everything, take the picture
    // when two captures in a row agree.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WaitUntil([&] { return !PaintPending(window); });
    Image last = Capture(window);
    Image settled;
    // The first capture taken with nothing left to paint is compared with each next one; an empty
    // capture never counts as agreeing. If no two agree within kTimeoutMs, settled stays empty and
    // saving it fails.
    WaitUntil([&] {
        Image next = Capture(window);
        bool same = !next.Empty() && next.pixels == last.pixels;
        last = std::move(next);
        if (same)
            settled = last;
        return same;
    });
    return settled;
}

bool SaveBmp(const Image& image, const std::string& path) {
    if (image.Empty())
        return false;
    // Each BMP row is padded to a multiple of 4 bytes: width 101 needs 303 bytes, rounded up to
    // 304.
    const DWORD stride = (image.width * 3 + 3) & ~3u;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height; // bottom-up, as BMP files usually store it
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = stride * image.height;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42; // "BM"
    // The pixel data follows the two headers directly, 14 and 40 bytes.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;

    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string row(stride, '\0');
    // Rows are written from the bottom of the image up, and the first three bytes of each pixel
    // already have BMP's blue, green, red order; the padding bytes stay zero because only the
    // first width * 3 bytes of row are ever rewritten.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<char>(image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + c]);
        bytes += row;
    }
    return qvtest::WriteWholeFile(path, bytes);
}

bool SaveScreenshot(HWND window, const std::string& path) { return SaveBmp(CaptureSettled(window), path); }

bool SaveShotIfAsked(HWND window, const std::string& name) {
    const std::string folder = Env("QV_SHOTS");
    // No folder asked for counts as success, so a test can call this unconditionally.
    if (folder.empty())
        return true;
    return SaveScreenshot(window, WindowsPathOf(folder) + "\\" + name);
}

} // namespace e2e
