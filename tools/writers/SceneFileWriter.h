#ifndef KV_TESTS_SCENEFILEWRITER_H_INCLUDED
#define KV_TESTS_SCENEFILEWRITER_H_INCLUDED

// A writer of scene XML files for the scene tests, the fuzz seeds and the particle
// effect tests: it writes what the engine's own saving writes ("ruv_scene", "node"
// elements with their "attributes", "materials", "animators" and "userData"), and
// what it never writes (declarations and comments before the root, empty "node"
// elements, unknown elements, deep nesting), in 8-, 16- and 32-bit encodings.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

class SceneFileWriter
{
public:
	enum Encoding
	{
		UTF8,
		UTF16LE,
		UTF16BE,
		UTF32LE,
		UTF32BE
	};

	//! One typed attribute: <type name="..." value="..."/>.
	struct Attribute
	{
		std::string type, name, value;
	};

	SceneFileWriter& declaration();
	SceneFileWriter& comment(const std::string& text);
	//! A start tag; attributes are name, value pairs.
	SceneFileWriter& open(const std::string& element, const std::vector<std::pair<std::string,
		std::string>>& attrs = {});
	//! An element written empty (<name/>), with no closing tag.
	SceneFileWriter& empty(const std::string& element, const std::vector<std::pair<std::string,
		std::string>>& attrs = {});
	SceneFileWriter& close(const std::string& element);
	SceneFileWriter& text(const std::string& raw);

	SceneFileWriter& openScene() { return open("ruv_scene"); }
	SceneFileWriter& closeScene() { return close("ruv_scene"); }
	SceneFileWriter& openNode(const std::string& type) { return open("node", {{"type", type}}); }
	SceneFileWriter& closeNode() { return close("node"); }
	//! An "attributes" element holding the attributes.
	SceneFileWriter& attributes(const std::vector<Attribute>& attrs);
	//! A "materials" or "animators" element of one "attributes" element per entry.
	SceneFileWriter& list(const std::string& element, const std::vector<std::vector<Attribute>>& entries);

	const std::string& str() const { return Text; }
	//! The text in the encoding, with its byte-order mark for the wide ones.
	std::vector<uint8_t> bytes(Encoding encoding = UTF8) const;

private:
	std::string Text;
};

//! One seed of the animator attribute fuzz target: its file name and bytes (the first
//! byte picks the stock animator type, 0 to 8; the rest is an "attributes" element).
struct AnimatorSeed
{
	std::string name;
	std::vector<uint8_t> bytes;
};

//! The stock animators with their factory defaults and with set values, a numbered list
//! with a gap, a texture animator without "TimePerFrame", a huge spline "Speed", a
//! looping straight flight of no time, and a long point list.
std::vector<AnimatorSeed> animatorAttributeSeeds();

} // namespace kvtest

#endif
