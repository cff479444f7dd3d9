#include "tests/support/SwfFixtures.h"

#include "tools/writers/PngWriter.h"
#include "tools/writers/SwfWriter.h"

#include <cstdint>

namespace kvtest
{

namespace
{
std::string showFrame() { return swfTag(1, ""); }
std::string endTag() { return swfTag(0, ""); }

std::string png2x2()
{
	return writePng(2, 2, 6, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
}
} // namespace

std::string swfEveryLoaderTags()
{
	std::string t;
	t += swfTag(69, SwfBits().u8(0x18).ub(24, 0).bytes());
	t += swfTag(77, SwfBits().str("<rdf/>").bytes());
	t += swfTag(64, SwfBits().u16(0).str("digest").bytes());
	t += swfTag(58, SwfBits().str("digest").bytes());
	t += swfTag(24, "");
	t += swfTag(9, SwfBits().u8(10).u8(20).u8(30).bytes());
	t += swfDefineShape(1, 0, 200, 0, 100);
	t += swfTag(46, SwfBits().u16(2).rect(0, 10, 0, 10).rect(0, 20, 0, 20).bytes());
	t += swfDefineFont2(48, 3, 0x03, "Sans");
	t += swfTag(13, SwfBits().u16(3).u8(4).raw("Sans").u8(0).bytes());
	t += swfTag(73, SwfBits().u16(3).u8(0).bytes());
	t += swfTag(88, SwfBits().u16(3).str("Sans Bold").str("(c)").bytes());
	t += swfTag(11, SwfBits().u16(4).rect(0, 100, 0, 100).bytes());
	t += swfTag(37, SwfBits().u16(5).rect(0, 100, 0, 100).bytes());
	t += swfTag(74, SwfBits().u16(5).u8(0).u32(0).u32(0).u8(0).bytes());
	t += swfTag(7, SwfBits().u16(6).u8(0).bytes());
	t += swfTag(17, SwfBits().u16(6).u16(0).u16(0).u16(0).u16(0).bytes());
	t += swfTag(34, SwfBits().u16(7).u8(0).u16(0).u8(0).bytes());
	t += swfTag(6, SwfBits().u16(8).raw("jpeg").bytes());
	t += swfTag(8, "tables");
	t += swfTag(21, SwfBits().u16(9).raw("jpeg").bytes());
	t += swfTag(35, SwfBits().u16(10).u32(4).raw("jpeg").bytes());
	t += swfDefineBitsLossless(20, 11, 3, 3, 2, std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string("\x00\x01\x05\x00\x01\x00\x00\x00", 8), 2);
	t += swfDefineBitsLossless(36, 12, 4, 2, 1, std::string("\x7C\x00\x00\x1F", 4));
	t += swfDefineBitsLossless(36, 13, 5, 1, 1, std::string("\x80\x40\x00\x80", 4));
	t += swfNativeImage(14, 2, 2, true, png2x2());
	t += swfDefineSound(15, 1, 1, true, false, 3, swfAdpcm({100, 200, 300}, false, 4));
	t += swfDefineSound(16, 3, 2, true, true, 1, std::string("\x01\x02\x03\x04", 4));
	t += swfTag(15, SwfBits().u16(15).ub(2, 0).ub(1, 0).ub(1, 0).ub(1, 1).ub(1, 1).ub(1, 0).ub(1, 0).u16(2).u8(1).u32(0).u16(1).u16(2).bytes());
	t += swfTag(18, SwfBits().u8(0).ub(4, 3).ub(2, 1).ub(1, 1).ub(1, 0).u16(100).bytes());
	t += swfTag(19, std::string(10, '\x11'));
	t += swfTag(60, SwfBits().u16(17).u16(1).bytes());
	t += swfTag(61, SwfBits().u16(17).u16(0).bytes());
	t += swfTag(66, SwfBits().u16(1).u16(2).bytes());
	t += swfTag(43, SwfBits().str("start").bytes());
	t += swfTag(86, SwfBits().u8(1).u8(0).str("Scene 1").u8(1).u8(0).str("start").bytes());
	t += swfTag(76, SwfBits().u16(1).u16(0).str("Main").bytes());
	SwfAbc abc;
	abc.strings = {"Main", "x", "run"};
	abc.method_count = 1;
	abc.instances = {{{2, 0, 0}, {3, 1, 0}}};
	t += swfDoAbc("main", swfAbcBlock(abc));
	t += swfDefineSprite(20, 2,
	                     swfPlaceObject(1, 1, swfTranslation(20, 40)) + showFrame() + swfTag(43, SwfBits().str("two").bytes()) +
	                         swfTag(28, SwfBits().u16(1).bytes()) + showFrame() + endTag());
	t += swfPlaceObject(1, 1, swfTranslation(100, 100), swfAddCxform(false, 10, 20, 30));

	SwfPlace place;
	place.depth = 2;
	place.character_id = 20;
	place.matrix = swfScaleTranslation(0x20000, 0x20000, 40, 60);
	place.cxform = swfAddCxform(true, 1, 2, 3, 4);
	place.ratio = 65535;
	place.has_name = true;
	place.name = "clip";
	place.clip_depth = 5;
	place.has_clip_actions = true;
	SwfClipAction press;
	press.flags = 0xC00;
	press.actions = swfAction(0x07) + swfAction(0x00);
	SwfClipAction key;
	key.flags = 0x20000;
	key.key_code = 13;
	key.actions = swfAction(0x96, std::string("\x00x\x00", 3)) + swfAction(0x00);
	place.clip_actions = {press, key};
	t += swfPlaceObject2(place);

	SwfPlace filtered;
	filtered.tag_type = 70;
	filtered.depth = 3;
	filtered.character_id = 1;
	filtered.filters = SwfBits().u8(2).u8(1).u32(0x10000).u32(0x20000).ub(5, 1).ub(3, 0).u8(2).u8(1).u8(2).u8(3).u8(4).u32(0).u32(0).u16(256).u8(0x81).bytes();
	filtered.blend_mode = 3;
	t += swfPlaceObject2(filtered);

	t += swfTag(12, swfAction(0x88, std::string("\x01\x00" "a\x00", 4)) + swfAction(0x07) + swfAction(0x00));
	t += swfTag(59, SwfBits().u16(20).raw(swfAction(0x06) + swfAction(0x00)).bytes());
	t += swfExportAssets({{3, "font"}, {1, "shape"}, {11, "bitmap"}, {15, "sound"}, {99, "missing"}, {20, "clip"}});
	t += showFrame();

	SwfPlace move;
	move.move = true;
	move.depth = 2;
	move.matrix = swfTranslation(80, 90);
	t += swfPlaceObject2(move);
	t += swfTag(5, SwfBits().u16(1).u16(1).bytes());
	t += swfTag(87, "binary");
	t += showFrame();
	return t;
}

std::string swfDisplayFixtureTags()
{
	SwfShape red;
	red.solidFill(SwfColor{255, 0, 0, 255}).change(1, -1, -1).rectangle(0, 0, 2000, 2000);
	SwfShape green;
	green.solidFill(SwfColor{0, 255, 0, 255}).change(1, -1, -1).rectangle(0, 0, 2000, 2000);
	std::string clip = swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + showFrame() +
	                   swfFrameLabel("lbl") + showFrame() + showFrame() + showFrame() + showFrame() + endTag();
	SwfPlace clip_place;
	clip_place.character_id = 2;
	clip_place.depth = 1;
	clip_place.matrix = swfTranslation(0, 0);
	clip_place.has_name = true;
	clip_place.name = "clip";
	SwfPlace green_place;
	green_place.character_id = 5;
	green_place.depth = 2;
	green_place.matrix = swfTranslation(1000, 0);
	green_place.has_name = true;
	green_place.name = "green";
	return red.tag(1, 0, 2000, 0, 2000) + green.tag(4, 0, 2000, 0, 2000) + swfDefineSprite(2, 6, clip) +
	       swfDefineSprite(5, 1, swfPlaceObject(4, 1, swfTranslation(0, 0)) + showFrame() + endTag()) +
	       swfDefineSound(3, 3, 0, false, false, 4, std::string("\x80\x80\x80\x80", 4)) +
	       swfExportAssets({{2, "sym"}, {3, "snd"}}) + swfPlaceObject2(clip_place) + swfPlaceObject2(green_place);
}

std::vector<std::pair<std::string, std::string> > swfFixtureMovies()
{
	std::vector<std::pair<std::string, std::string> > movies;
	const std::string every = swfEveryLoaderTags() + endTag();
	movies.push_back({"every_loader_fws.swf", swfMovie(every, false, 8, 2)});
	movies.push_back({"every_loader_cws.swf", swfMovie(every, true, 8, 2)});
	movies.push_back({"every_loader_v5.swf", swfMovie(every, false, 5, 2)});

	// imports of itself and of a movie that imports it back
	movies.push_back({"imports_self.swf", swfMovie(swfDefineShape(1, 0, 20, 0, 20) + swfExportAssets({{1, "box"}}) +
	                                                   swfImportAssets("imports_self.swf", {{2, "box"}}) + showFrame() + endTag(),
	                                               false)});

	// sprites nested deeper than the player reads
	std::string nested = showFrame() + endTag();
	for (int depth = 40; depth > 0; --depth)
		nested = swfDefineSprite(depth, 1, nested + endTag());
	movies.push_back({"nested_sprites.swf", swfMovie(nested + showFrame() + endTag(), false)});

	// a sprite announcing 65535 frames, and show frames beyond a movie's count
	movies.push_back({"sprite_many_frames.swf",
	                  swfMovie(swfDefineSprite(1, 65535, swfPlaceObject(2, 1, swfTranslation(0, 0)) + showFrame() + endTag()) +
	                               showFrame() + endTag(),
	                           false)});
	movies.push_back({"frames_beyond_count.swf",
	                  swfMovie(swfPlaceObject(1, 1, swfTranslation(1, 1)) + showFrame() + swfPlaceObject(1, 1, swfTranslation(2, 2)) +
	                               showFrame() + showFrame() + endTag(),
	                           false, 8, 1)});
	movies.push_back({"shapes_and_frames.swf", swfMovie(swfShapesAndFramesTags(), false, 8, 3)});
	movies.push_back({"display_fixture_fws.swf", swfMovie(swfDisplayFixtureTags() + showFrame() + endTag(), false)});
	movies.push_back({"display_fixture_cws.swf", swfMovie(swfDisplayFixtureTags() + showFrame() + endTag(), true)});
	return movies;
}

std::string swfShapesAndFramesTags()
{
	const SwfColor red{255, 0, 0, 255};
	const SwfColor blue{0, 0, 255, 128};
	std::string t;
	const std::string argb = std::string("\xFF\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF", 16);
	t += swfDefineBitsLossless(36, 9, 5, 2, 2, argb);
	SwfShape solid(22);
	solid.solidFill(red).lineStyle(40, blue).change(1, -1, 1).rectangle(0, 0, 800, 600).change(-1, 1, -1).curveTo(
	    400, -300, 800, 0);
	t += solid.tag(1, 0, 800, -300, 600);
	SwfShape gradients(32);
	gradients.gradientFill(0x10, swfScaleTranslation(0x8000, 0x8000, 400, 400), {{0, red}, {128, blue}, {255, red}})
	    .gradientFill(0x12, swfTranslation(400, 400), {{0, blue}, {255, red}})
	    .bitmapFill(0x41, 9, swfScaleTranslation(20 << 16, 20 << 16, 0, 0))
	    .bitmapFill(0x40, 9, swfScaleTranslation(10 << 16, 10 << 16, 0, 0))
	    .change(1, 2, -1)
	    .rectangle(0, 0, 800, 800)
	    .change(3, 4, -1)
	    .rectangle(100, 100, 300, 300)
	    .newStyles()
	    .solidFill(red)
	    .lineStyle(20, red)
	    .change(1, -1, 1)
	    .rectangle(500, 500, 700, 700);
	t += gradients.tag(2, 0, 800, 0, 800);
	SwfShape four(83);
	four.solidFill(blue).lineStyle(60, red).change(1, -1, 1).rectangle(0, 0, 200, 200);
	t += four.tag(3, 0, 200, 0, 200);
	SwfShape start;
	start.solidFill(red).change(1, -1, -1).rectangle(0, 0, 400, 400);
	SwfShape end;
	end.rectangle(400, 400, 1200, 800);
	const int bounds_start[4] = {0, 400, 0, 400};
	const int bounds_end[4] = {400, 1200, 400, 800};
	t += swfDefineMorphShape(4, {{red, blue}}, {{blue, red}}, 20, start, end, bounds_start, bounds_end);
	t += swfDefineButton2(5, {{1 | 8, 1, 1, ""}, {2 | 4, 3, 2, swfTranslation(100, 100)}});
	t += swfDefineSprite(6, 2, swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() +
	                               swfPlaceObject(3, 2, swfTranslation(200, 0)) + showFrame() + endTag());
	SwfPlace morph;
	morph.character_id = 4;
	morph.depth = 4;
	morph.ratio = 30000;
	morph.matrix = swfTranslation(1000, 1000);
	t += swfPlaceObject(1, 1, swfTranslation(0, 0)) + swfPlaceObject(2, 2, swfTranslation(2000, 0)) +
	     swfPlaceObject2(morph) + swfPlaceObject(5, 5, swfTranslation(0, 2000)) +
	     swfPlaceObject(6, 6, swfTranslation(3000, 2000)) + swfPlaceObject(9, 7, swfTranslation(10, 10)) + showFrame();
	SwfPlace moved;
	moved.move = true;
	moved.depth = 2;
	moved.matrix = swfScaleTranslation(0x20000, 0x10000, 100, 100);
	t += swfFrameLabel("second") + swfPlaceObject2(moved) + swfTag(28, SwfBits().u16(1).bytes()) + showFrame();
	t += swfPlaceObject(3, 1, swfTranslation(50, 50)) + showFrame() + endTag();
	return t;
}

} // namespace kvtest
