#ifndef KV_TESTS_E2E_SCRIPTSTEPS_H_INCLUDED
#define KV_TESTS_E2E_SCRIPTSTEPS_H_INCLUDED

// Lines of a kelvara input script, for the e2e tests that play the program
// from its menus: taps on the menus' buttons, frame grabs in the e2e output
// folder, the lines put in time order, and what a frame grab shows.

#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/TouchControls.h"

#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kvtest
{
namespace script
{

//! How long a test lets a scripted run on the virtual clock take before it gives up on its quit.
//! Its frames cost real time, which a machine busy with other tests stretches many times over;
//! the bound only ends a run that would never quit.
constexpr int ScriptedRunLimitMs = 600000;

//! A mouse step ("down", "up" or "move") at the portrait window's point (x, y).
inline std::string touch(unsigned ms, const char* kind, int x, int y)
{
	return std::to_string(ms) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

//! A finger's tap in the middle of a button, held for `hold` ms, as the script's
//! mouse steps on the portrait window: the landscape point (x, y) lies at (320 - y, x).
inline std::string tap(unsigned ms, const kvcontent::menu::Button& b, unsigned hold = 200)
{
	const int x = b.x + b.width / 2, y = b.y + b.height / 2;
	return touch(ms, "down", 320 - y, x) + touch(ms + hold, "up", 320 - y, x);
}

//! The HUD's move stick's centre on the landscape screen, where scripts touch it.
const int MoveStickX = 70, MoveStickY = 250;

//! A finger put on the landscape point (x, y), pushed by (dx, dy) a step later and lifted after
//! `hold` ms where it was pushed to: a drag of a stick or pad, as the script's mouse steps.
inline std::string push(unsigned ms, int x, int y, int dx, int dy, unsigned hold)
{
	return touch(ms, "down", 320 - y, x) + touch(ms + 1, "move", 320 - (y + dy), x + dx) +
		touch(ms + hold, "up", 320 - (y + dy), x + dx);
}

//! A frame grab into the e2e output folder.
inline std::string shot(unsigned ms, const std::string& folder, const std::string& name)
{
	return std::to_string(ms) + " shot " + folder + "/" + name + "\n";
}

//! The script's lines sorted by their time, which a script never lets go backwards.
inline std::string inTimeOrder(const std::string& script)
{
	std::vector<std::pair<unsigned long, std::string>> lines;
	for (size_t at = 0, end; at < script.size(); at = end + 1)
	{
		end = script.find('\n', at);
		if (end == std::string::npos)
			end = script.size();
		const std::string line = script.substr(at, end - at);
		if (!line.empty())
			lines.push_back({std::stoul(line), line});
	}
	std::stable_sort(lines.begin(), lines.end(),
		[](const std::pair<unsigned long, std::string>& a, const std::pair<unsigned long, std::string>& b) {
			return a.first < b.first;
		});
	std::string out;
	for (const auto& l : lines)
		out += l.second + "\n";
	return out;
}

//! The colour of a portrait frame grab where the landscape screen's point (x, y)
//! lies (column width - 1 - y, row x from the top); read with libpng, not with
//! the engine that wrote it.
inline bool framePixel(const std::string& path, int x, int y, kvcontent::Rgb& colour)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
	const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
	const int column = (int)image.width - 1 - y, row = x;
	if (!read || column < 0 || row < 0 || column >= (int)image.width || row >= (int)image.height)
		return false;
	const unsigned char* p = &rgb[((size_t)row * image.width + (size_t)column) * 3];
	colour = kvcontent::Rgb{p[0], p[1], p[2]};
	return true;
}

//! A frame grab's pixels, RGB, top row first; empty when it cannot be read.
inline std::vector<unsigned char> pngRgb(const std::string& path)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return {};
	image.format = PNG_FORMAT_RGB;
	std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
		return {};
	return rgb;
}

//! How many of two frame grabs' pixels differ by more than `tolerance` (the sum over the three
//! channels); -1 when they cannot be compared.
inline int changedPixels(const std::string& a, const std::string& b, int tolerance = 24)
{
	const std::vector<unsigned char> p = pngRgb(a), q = pngRgb(b);
	if (p.empty() || p.size() != q.size())
		return -1;
	int changed = 0;
	for (size_t i = 0; i + 2 < p.size(); i += 3)
		changed += std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]) > tolerance;
	return changed;
}

//! Whether a button shows in its resting colour in the frame grab.
inline bool showsButton(const std::string& path, const kvcontent::menu::Button& b)
{
	kvcontent::Rgb seen{0, 0, 0};
	return framePixel(path, b.x + 6, b.y + 4, seen) &&
		std::abs(seen.r - b.up.r) + std::abs(seen.g - b.up.g) + std::abs(seen.b - b.up.b) <= 24;
}

//! The pixels of a frame grab, RGB rows top down; empty when it cannot be read.
struct Grab
{
	int width = 0, height = 0;
	std::vector<unsigned char> rgb;

	explicit Grab(const std::string& path)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&image, path.c_str()))
			return;
		image.format = PNG_FORMAT_RGB;
		rgb.resize(PNG_IMAGE_SIZE(image));
		if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
		{
			rgb.clear();
			return;
		}
		width = (int)image.width;
		height = (int)image.height;
	}
	bool ok() const { return !rgb.empty() && width == 320 && height == 480; }
	//! The colour under the landscape point (x, y).
	kvtest::RGBA at(int x, int y) const
	{
		const unsigned char* p = &rgb[((size_t)x * width + (size_t)(width - 1 - y)) * 3];
		return kvtest::RGBA{p[0], p[1], p[2], 255};
	}
	//! Pixels of the colour (within a small tolerance) in the whole frame.
	int count(const uint8_t (&c)[3]) const
	{
		int n = 0;
		for (size_t i = 0; i + 2 < rgb.size(); i += 3)
			n += std::abs(rgb[i] - c[0]) + std::abs(rgb[i + 1] - c[1]) + std::abs(rgb[i + 2] - c[2]) <= 12;
		return n;
	}
	//! Pixels within tolerance of the colour in every channel, inside the landscape rectangle.
	int countIn(const kvtest::RGBA& c, int tolerance, int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int x = x0; x < x1; ++x)
			for (int y = y0; y < y1; ++y)
				n += kvtest::near(at(x, y), c, tolerance);
		return n;
	}
	//! Where the pixels within tolerance of the colour lie inside the landscape rectangle: their
	//! count and the box around them (empty, right of left and above top, when there are none).
	struct Box
	{
		int n = 0, left = 0, top = 0, right = -1, bottom = -1;
	};
	Box boxOf(const kvtest::RGBA& c, int tolerance, int x0, int y0, int x1, int y1) const
	{
		Box b;
		for (int x = x0; x < x1; ++x)
			for (int y = y0; y < y1; ++y)
				if (kvtest::near(at(x, y), c, tolerance))
				{
					b.left = b.n ? std::min(b.left, x) : x;
					b.right = b.n ? std::max(b.right, x) : x;
					b.top = b.n ? std::min(b.top, y) : y;
					b.bottom = b.n ? std::max(b.bottom, y) : y;
					++b.n;
				}
		return b;
	}
	//! Pixels that differ from the other grab inside the landscape rectangle.
	int differences(const Grab& other, int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int x = x0; x < x1; ++x)
			for (int y = y0; y < y1; ++y)
				n += !(at(x, y) == other.at(x, y));
		return n;
	}
};

//! The number a HUD counter shows, read back from the frame by matching the pack's own digit
//! pictures (their opaque pixels: the white fill and the dark outline) at each place of the
//! counter, whose digits stand kvcontent::hudart::DigitSpacing apart from about `left` on the
//! landscape screen, their middle at about `middle`; -1 when no digit reads, -2 when a place
//! between digits shows none. `pixel` gives the landscape screen's colour at (x, y).
template <class Pixel>
int readCounter(const Pixel& pixel, int left, int middle, int places)
{
	std::vector<kvcontent::hudart::Bitmap> glyphs;
	std::string error;
	if (!kvcontent::hudart::digits(glyphs, error))
		return -1;
	const int spacing = kvcontent::hudart::DigitSpacing;
	// the mean miss of digit d drawn at (x0, y0): pictures are drawn texel for pixel
	auto miss = [&](int d, int x0, int y0) {
		const kvcontent::hudart::Bitmap& g = glyphs[(size_t)d];
		double sum = 0;
		int counted = 0;
		for (int y = 0; y < g.height; ++y)
			for (int x = 0; x < g.width; ++x)
			{
				const uint8_t* p = g.at(x, y);
				if (p[3] != 255)
					continue;
				// off the landscape screen nothing matches
				if (x0 + x < 0 || y0 + y < 0 || x0 + x >= 480 || y0 + y >= 320)
					return 1e9;
				const kvcontent::Rgb c = pixel(x0 + x, y0 + y);
				sum += std::abs(c.r - p[0]) + std::abs(c.g - p[1]) + std::abs(c.b - p[2]);
				++counted;
			}
		return counted ? sum / counted : 1e9;
	};
	auto bestDigit = [&](int x0, int y0, double& least) {
		int best = -1;
		least = 1e9;
		for (int d = 0; d <= 9; ++d)
		{
			const double m = miss(d, x0, y0);
			if (m < least)
			{
				least = m;
				best = d;
			}
		}
		return best;
	};
	// the last place always shows a digit: it finds where the counter's digits lie
	const int top = middle - kvcontent::hudart::DigitHeight / 2;
	int bestX = 0, bestY = 0;
	double least = 1e9;
	for (int dy = -8; dy <= 8; ++dy)
		for (int dx = -spacing / 2 - 4; dx <= spacing / 2 + 4; ++dx)
		{
			double m;
			bestDigit(left + (places - 1) * spacing + dx, top + dy, m);
			if (m < least)
			{
				least = m;
				bestX = dx;
				bestY = dy;
			}
		}
	int number = -1;
	for (int place = 0; place < places; ++place)
	{
		double m;
		const int d = bestDigit(left + place * spacing + bestX, top + bestY, m);
		// a counter's leading places show no digit, and match none closely
		if (m > 24)
		{
			if (number >= 0)
				return -2;
			continue;
		}
		number = (number < 0 ? 0 : number * 10) + d;
	}
	return number;
}

//! The number the HUD's rounds counter shows in a frame grab (of the left-handed layout, where
//! the counter stands mirrored); -1 when none reads.
inline int roundsShown(const std::string& path, bool leftHanded = false)
{
	const Grab g(path);
	if (!g.ok())
		return -1;
	return readCounter(
		[&g](int x, int y) {
			const kvtest::RGBA p = g.at(x, y);
			return kvcontent::Rgb{p.r, p.g, p.b};
		},
		leftHanded ? 480 - kvcontent::touch::RoundsX : kvcontent::touch::RoundsX, kvcontent::touch::RoundsY,
		kvcontent::touch::RoundsDigits);
}

//! A frame grab of what a running kelvara shows now: it writes its KELVARA_SCREENSHOT file, now,
//! at SIGUSR1; the grab is then kept as kept. False when no grab came within 30 s.
inline bool grabNow(kvtest::ChildProcess& game, const std::string& now, const std::string& kept)
{
	const std::string written = "screenshot written: " + now + "\n";
	auto count = [&] {
		const std::string said = game.output();
		size_t n = 0;
		for (size_t at = said.find(written); at != std::string::npos; at = said.find(written, at + 1))
			++n;
		return n;
	};
	const size_t before = count();
	return game.signal(SIGUSR1) && game.waitFor([&] { return count() > before; }, 30000) &&
		std::rename(now.c_str(), kept.c_str()) == 0;
}

} // namespace script
} // namespace kvtest

#endif
