#include "tools/writers/SceneFileWriter.h"

namespace kvtest
{

namespace
{
std::string attributeText(const std::vector<std::pair<std::string, std::string>>& attrs)
{
	std::string s;
	for (const auto& a : attrs)
		s += " " + a.first + "=\"" + a.second + "\"";
	return s;
}
} // namespace

SceneFileWriter& SceneFileWriter::declaration() { return text("<?xml version=\"1.0\"?>\n"); }

SceneFileWriter& SceneFileWriter::comment(const std::string& t) { return text("<!-- " + t + " -->\n"); }

SceneFileWriter& SceneFileWriter::open(const std::string& element,
	const std::vector<std::pair<std::string, std::string>>& attrs)
{
	return text("<" + element + attributeText(attrs) + ">\n");
}

SceneFileWriter& SceneFileWriter::empty(const std::string& element,
	const std::vector<std::pair<std::string, std::string>>& attrs)
{
	return text("<" + element + attributeText(attrs) + "/>\n");
}

SceneFileWriter& SceneFileWriter::close(const std::string& element) { return text("</" + element + ">\n"); }

SceneFileWriter& SceneFileWriter::text(const std::string& raw)
{
	Text += raw;
	return *this;
}

SceneFileWriter& SceneFileWriter::attributes(const std::vector<Attribute>& attrs)
{
	open("attributes");
	for (const auto& a : attrs)
		empty(a.type, {{"name", a.name}, {"value", a.value}});
	return close("attributes");
}

SceneFileWriter& SceneFileWriter::list(const std::string& element, const std::vector<std::vector<Attribute>>& entries)
{
	open(element);
	for (const auto& e : entries)
		attributes(e);
	return close(element);
}

std::vector<uint8_t> SceneFileWriter::bytes(Encoding encoding) const
{
	std::vector<uint8_t> out;
	const auto unit = [&](uint32_t c, int width, bool big) {
		for (int i = 0; i < width; ++i)
		{
			const int shift = big ? 8 * (width - 1 - i) : 8 * i;
			out.push_back((uint8_t)(c >> shift));
		}
	};
	int width = 1;
	bool big = false;
	switch (encoding)
	{
	case UTF8:
		return std::vector<uint8_t>(Text.begin(), Text.end());
	case UTF16LE:
		width = 2;
		break;
	case UTF16BE:
		width = 2;
		big = true;
		break;
	case UTF32LE:
		width = 4;
		break;
	case UTF32BE:
		width = 4;
		big = true;
		break;
	}
	unit(0xFEFF, width, big);
	// the texts are ASCII: one unit per byte
	for (unsigned char c : Text)
		unit(c, width, big);
	return out;
}

namespace
{
AnimatorSeed animatorSeed(const std::string& name, uint8_t type, const std::vector<SceneFileWriter::Attribute>& a)
{
	SceneFileWriter w;
	w.attributes(a);
	AnimatorSeed seed{name, {type}};
	seed.bytes.insert(seed.bytes.end(), w.str().begin(), w.str().end());
	return seed;
}
} // namespace

std::vector<AnimatorSeed> animatorAttributeSeeds()
{
	using A = SceneFileWriter::Attribute;
	std::vector<AnimatorSeed> seeds = {
		animatorSeed("fly_circle_defaults", 0,
			{{"vector3d", "Center", "0, 0, 0"}, {"float", "Radius", "10"}, {"float", "Speed", "0.001"},
				{"vector3d", "Direction", "0, 1, 0"}}),
		animatorSeed("fly_circle_set", 0,
			{{"vector3d", "Center", "1, 2, 3"}, {"float", "Radius", "7.5"}, {"float", "Speed", "-0.25"},
				{"vector3d", "Direction", "0.0000001, 0, 0"}}),
		animatorSeed("fly_straight_defaults", 1,
			{{"vector3d", "Start", "0, 0, 0"}, {"vector3d", "End", "100, 100, 100"}, {"int", "TimeForWay", "10000"},
				{"bool", "Loop", "true"}}),
		animatorSeed("fly_straight_no_time_loop", 1,
			{{"vector3d", "Start", "1, 2, 3"}, {"vector3d", "End", "-4, 5, 6"}, {"int", "TimeForWay", "0"},
				{"bool", "Loop", "true"}}),
		animatorSeed("fly_straight_negative_time", 1,
			{{"vector3d", "Start", "1, 2, 3"}, {"vector3d", "End", "-4, 5, 6"}, {"int", "TimeForWay", "-1"},
				{"bool", "Loop", "false"}}),
		animatorSeed("follow_spline_defaults", 2,
			{{"float", "Speed", "1"}, {"float", "Tightness", "0.5"}, {"vector3d", "Point1", "0, 0, 0"},
				{"vector3d", "Point2", "10, 5, 10"}}),
		animatorSeed("follow_spline_gap_and_spare", 2,
			{{"float", "Speed", "2.5"}, {"float", "Tightness", "0"}, {"vector3d", "Point1", "1, 0, 0"},
				{"vector3d", "Point2", "0, 1, 0"}, {"vector3d", "Point3", "0, 0, 1"}, {"vector3d", "Point4", "0, 0, 0"},
				{"vector3d", "Point6", "9, 9, 9"}, {"vector3d", "Point01", "8, 8, 8"}}),
		animatorSeed("follow_spline_huge_speed", 2,
			{{"float", "Speed", "3e38"}, {"float", "Tightness", "0.5"}, {"vector3d", "Point1", "0, 0, 0"},
				{"vector3d", "Point2", "1, 0, 0"}, {"vector3d", "Point3", "1, 1, 0"}}),
		animatorSeed("rotation_defaults", 3, {{"quaternion", "Rotation", "0.149438, 0, 0, 0.988771"}}),
		animatorSeed("rotation_unnormalised", 3, {{"quaternion", "Rotation", "3, -2, 0.5, 0"}}),
		animatorSeed("texture_defaults", 4, {{"int", "TimePerFrame", "250"}, {"bool", "Loop", "true"}}),
		animatorSeed("texture_no_time_per_frame", 4,
			{{"bool", "Loop", "false"}, {"texture", "Texture1", "red"}, {"texture", "Texture2", "green"},
				{"texture", "Texture4", "blue"}}),
		animatorSeed("deletion", 5, {}),
		animatorSeed("collision_response_defaults", 6,
			{{"vector3d", "Radius", "30, 60, 30"}, {"vector3d", "Gravity", "0, -100, 0"},
				{"vector3d", "Translation", "0, 0, 0"}}),
		animatorSeed("camera_fps", 7, {}),
		animatorSeed("camera_maya", 8, {}),
	};
	std::vector<A> many = {{"float", "Speed", "1000"}, {"float", "Tightness", "0.5"}};
	for (int i = 1; i <= 2000; ++i)
		many.push_back({"vector3d", "Point" + std::to_string(i), std::to_string(i % 17) + ", " +
			std::to_string(i % 5) + ", " + std::to_string(-i)});
	seeds.push_back(animatorSeed("follow_spline_long", 2, many));
	return seeds;
}

} // namespace kvtest
