#include "tools/content/PixelFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kvcontent
{

using namespace kvtest;

namespace
{
const int Columns = 5, Rows = 7;
// font units of one grid square: the 1024-unit em holds eight rows
const int Unit = 128;

// clang-format off
const std::map<int, std::array<const char*, Rows>>& glyphs()
{
	static const std::map<int, std::array<const char*, Rows>> table = {
		{' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
		{'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
		{'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
		{'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
		{'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
		{'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
		{'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
		{'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
		{'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
		{')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
		{'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
		{'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
		{',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
		{'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
		{'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
		{'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
		{':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
		{';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
		{'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
		{'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
		{'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
		{'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
		{'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
		{'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
		{'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
		{'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
		{'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
		{'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
		{'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
		{'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
		{'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
		{'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
		{'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
		{'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
		{'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
		{'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
		{'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
		{'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
		{'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
		{'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
		{'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
		{'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
		{'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
		{'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
		{'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
		{'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
		{'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
		{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
		{'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
		{'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
		{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
		{'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
		{'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
		{'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
		{'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
		{'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
		{'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
		{'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
		{'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
		{'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
		{'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
		{']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
		{'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
		{'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
		{'`', {".#...", "..#..", ".....", ".....", ".....", ".....", "....."}},
		{'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
		{'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
		{'c', {".....", ".....", ".####", "#....", "#....", "#....", ".####"}},
		{'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
		{'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
		{'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
		{'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
		{'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
		{'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
		{'j', {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}},
		{'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
		{'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
		{'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
		{'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
		{'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
		{'p', {".....", "####.", "#...#", "#...#", "####.", "#....", "#...."}},
		{'q', {".....", ".####", "#...#", "#...#", ".####", "....#", "....#"}},
		{'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
		{'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
		{'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
		{'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
		{'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
		{'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
		{'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
		{'y', {".....", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
		{'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
		{'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
		{'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
		{'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
		{'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
	};
	return table;
}
// clang-format on
} // namespace

const char* const* pixelGlyph(int code)
{
	const auto found = glyphs().find(code);
	return found == glyphs().end() ? nullptr : found->second.data();
}

bool inPixelFont(const std::string& text)
{
	for (const char c : text)
		if (!pixelGlyph((unsigned char)c))
			return false;
	return true;
}

int pixelTextWidth(const std::string& text, int fontHeight)
{
	// every glyph advances a grid column more than it is wide, of the eight rows of the em
	return (int)text.size() * (Columns + 1) * fontHeight / (Rows + 1);
}

SwfFont swfPixelFont(const std::string& name)
{
	SwfFont font;
	font.tag_type = 48;
	font.name = name;
	font.has_layout = true;
	font.ascent = Rows * Unit;
	font.descent = Unit;
	for (const auto& entry : glyphs())
	{
		// one rectangle per run of inked squares in a row; rows lie above the baseline
		SwfShape outline(22);
		outline.solidFill(SwfColor{}).change(1, -1, -1);
		for (int row = 0; row < Rows; ++row)
			for (int column = 0; column < Columns;)
			{
				if (entry.second[row][column] != '#')
				{
					++column;
					continue;
				}
				int end = column;
				while (end < Columns && entry.second[row][end] == '#')
					++end;
				outline.rectangle(column * Unit, (row - Rows) * Unit, end * Unit, (row + 1 - Rows) * Unit);
				column = end;
			}
		font.glyphs.push_back(outline.recordBytes());
		font.codes.push_back(entry.first);
		font.advances.push_back((Columns + 1) * Unit);
	}
	return font;
}

SwfFont swfPixelOutlineFont(const std::string& name, int fontHeight)
{
	SwfFont font = swfPixelFont(name);
	// one pixel of a text fontHeight pixels high, in units of the em; where that is no whole unit,
	// a hair less to the left and above and a hair more to the right and below, so that a pixel
	// whose centre lies on a copy's edge is taken as the rasterizer takes it for the copy
	const double pixel = (double)(Rows + 1) * Unit / std::max(fontHeight, 1);
	const int before = (int)std::floor(pixel), after = (int)std::ceil(pixel);
	font.glyphs.clear();
	for (const auto& entry : glyphs())
	{
		// each inked square grown by a pixel on every side
		struct Box
		{
			int x0, y0, x1, y1;
		};
		std::vector<Box> boxes;
		std::vector<int> xs, ys;
		for (int row = 0; row < Rows; ++row)
			for (int column = 0; column < Columns; ++column)
				if (entry.second[row][column] == '#')
				{
					const Box b{column * Unit - before, (row - Rows) * Unit - before, (column + 1) * Unit + after,
						(row + 1 - Rows) * Unit + after};
					boxes.push_back(b);
					xs.insert(xs.end(), {b.x0, b.x1});
					ys.insert(ys.end(), {b.y0, b.y1});
				}
		for (std::vector<int>* v : {&xs, &ys})
		{
			std::sort(v->begin(), v->end());
			v->erase(std::unique(v->begin(), v->end()), v->end());
		}
		// the grown squares overlap, and overlapping paths of one shape cancel under the fill
		// rule: their union cut on the grid of their edges, runs of a band side by side, and a
		// band that repeats the one above it merged into it
		typedef std::vector<std::pair<int, int>> Runs;
		SwfShape outline(22);
		outline.solidFill(SwfColor{}).change(1, -1, -1);
		Runs open;
		int openTop = 0;
		auto close = [&](int bottom) {
			for (const auto& run : open)
				outline.rectangle(run.first, openTop, run.second, bottom);
		};
		for (size_t i = 0; i + 1 < ys.size(); ++i)
		{
			Runs runs;
			for (size_t j = 0; j + 1 < xs.size(); ++j)
			{
				const bool inked = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
					return b.x0 <= xs[j] && xs[j + 1] <= b.x1 && b.y0 <= ys[i] && ys[i + 1] <= b.y1;
				});
				if (!inked)
					continue;
				if (!runs.empty() && runs.back().second == xs[j])
					runs.back().second = xs[j + 1];
				else
					runs.emplace_back(xs[j], xs[j + 1]);
			}
			if (runs == open)
				continue;
			close(ys[i]);
			open = runs;
			openTop = ys[i];
		}
		if (!ys.empty())
			close(ys.back());
		font.glyphs.push_back(outline.recordBytes());
	}
	return font;
}

BitmapFont bitmapPixelFont()
{
	BitmapFont font;
	font.width = Columns + 1;
	font.height = Rows + 1;
	font.ascent = Rows;
	font.scale_base = Rows + 1;
	font.spacing = 1;
	font.first_code = glyphs().begin()->first;
	const int last = glyphs().rbegin()->first;
	for (int code = (int)font.first_code; code <= last; ++code)
	{
		BitmapFontGlyph glyph;
		const char* const* grid = pixelGlyph(code);
		glyph.empty = grid == nullptr;
		if (grid)
		{
			glyph.left = 0;
			glyph.right = Columns;
			for (int y = 0; y < (int)font.height; ++y)
				for (int x = 0; x < (int)font.width; ++x)
					glyph.pixels.push_back(y < Rows && x < Columns && grid[y][x] == '#' ? 0xFFFFFFFFu : 0u);
		}
		font.glyphs.push_back(glyph);
	}
	return font;
}

} // namespace kvcontent
