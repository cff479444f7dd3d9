#include "tools/writers/RoomMapWriter.h"

namespace kvtest
{

namespace
{

void be32(std::string& out, int32_t v)
{
	const uint32_t u = (uint32_t)v;
	for (int s = 24; s >= 0; s -= 8)
		out.push_back((char)(u >> s));
}

void be16(std::string& out, int16_t v)
{
	out.push_back((char)((uint16_t)v >> 8));
	out.push_back((char)(uint16_t)v);
}

void body(std::string& out, const RoomMapWriter::Node& n)
{
	be16(out, n.a);
	be16(out, n.b);
	if (n.type == 1)
	{
		out.append(n.cells.begin(), n.cells.end());
		return;
	}
	for (size_t i = 0; i < 4; ++i)
	{
		const RoomMapWriter::Node child = i < n.children.size() ? n.children[i] : RoomMapWriter::Node::none();
		out.push_back((char)child.type);
		if (child.type == 1 || child.type == 2)
			body(out, child);
	}
}

} // namespace

RoomMapWriter::Node RoomMapWriter::Node::leaf(int16_t w, int16_t h, std::vector<uint8_t> cells)
{
	Node n;
	n.type = 1;
	n.a = w;
	n.b = h;
	n.cells = std::move(cells);
	return n;
}

RoomMapWriter::Node RoomMapWriter::Node::quad(int16_t sx, int16_t sz, std::vector<Node> children)
{
	Node n;
	n.a = sx;
	n.b = sz;
	n.children = std::move(children);
	return n;
}

RoomMapWriter::Node RoomMapWriter::nested(int depth, uint8_t cell)
{
	Node n = Node::leaf(1, 1, {cell});
	for (int i = 0; i < depth; ++i)
		n = Node::quad(0, 0, {Node::none(), Node::none(), Node::none(), n});
	return n;
}

RoomMapWriter::Node RoomMapWriter::cut(const std::vector<uint8_t>& cells, int rowStep, int x0, int z0, int w, int h)
{
	if (w <= 0 || h <= 0)
		return Node::none();
	int empty = 0, full = 0;
	for (int z = 0; z < h; ++z)
		for (int x = 0; x < w; ++x)
			(cells[(size_t)(x0 + x) + (size_t)(z0 + z) * rowStep] == NoRoom ? empty : full)++;
	if (full == 0)
		return Node::none();
	if (empty < 72)
	{
		std::vector<uint8_t> copy;
		for (int z = 0; z < h; ++z)
			for (int x = 0; x < w; ++x)
				copy.push_back(cells[(size_t)(x0 + x) + (size_t)(z0 + z) * rowStep]);
		return Node::leaf((int16_t)w, (int16_t)h, copy);
	}
	const int sx = w / 2, sz = h / 2;
	return Node::quad((int16_t)sx, (int16_t)sz,
		{cut(cells, rowStep, x0, z0, sx, sz), cut(cells, rowStep, x0 + sx, z0, w - sx, sz),
			cut(cells, rowStep, x0, z0 + sz, sx, h - sz), cut(cells, rowStep, x0 + sx, z0 + sz, w - sx, h - sz)});
}

std::string RoomMapWriter::build() const
{
	const int sx = Width / 2, sz = Height / 2;
	Node root = Node::quad((int16_t)sx, (int16_t)sz,
		{cut(Cells, Width, 0, 0, sx, sz), cut(Cells, Width, sx, 0, Width - sx, sz), cut(Cells, Width, 0, sz, sx, Height - sz),
			cut(Cells, Width, sx, sz, Width - sx, Height - sz)});
	return build(root);
}

std::string RoomMapWriter::build(const Node& root) const
{
	std::string out;
	for (int32_t v : {Width, Height, TileSize, OriginX, OriginY, OriginZ})
		be32(out, v);
	body(out, root);
	return out;
}

} // namespace kvtest
