// A place tag that replaces the object at a depth, after a script gave the old
// object values of its own.
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

TEST(ReplaceObject, TheNewObjectCopiesWhatAScriptGaveTheOldOneAndOutlivesIt)
{
	struct Case
	{
		const char* name;
		const char* property;
		double value;
	} cases[] = {
	    {"colour transform without a matrix of its own", "_alpha", 50},
	    {"matrix of its own", "_x", 7},
	};
	for (const Case& c : cases)
	{
		SwfPlace first;
		first.character_id = 1;
		first.has_name = true;
		first.name = "s";
		SwfPlace replace;
		replace.move = true;
		replace.character_id = 2;
		SwfAsm script;
		script.pushString("s").getVariable().pushString(c.property).pushInt(static_cast<int>(c.value)).setMember();
		const std::string frames = swfDefineShape(1, 0, 20, 0, 20) + swfDefineShape(2, 0, 40, 0, 40) +
		                           swfPlaceObject2(first) + swfDoAction(script.bytes()) + swfShowFrame() +
		                           swfPlaceObject2(replace) + swfDoAction(SwfAsm().op(0x07).bytes()) + swfShowFrame();
		MovieFiles files;
		movie_def_impl* def = files.load("replace.swf", swfMovie(frames + swfTag(0, ""), false, 8, 2));
		ASSERT_TRUE(def);
		smart_ptr<root> r = def->create_instance();
		files.Player->set_root(r.get_ptr());
		sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
		movie->do_actions();
		r->advance(1.0f / 12, false);
		character* now = movie->get_character_at_depth(1);
		ASSERT_TRUE(now && now->get_id() == 2) << c.name;
		// the collector frees the replaced object
		r->advance(2.5f, false);
		as_value v;
		ASSERT_TRUE(now->get_member(c.property, &v));
		EXPECT_NEAR(v.to_number(), c.value, 0.5) << c.name;
		EXPECT_EQ(now->get_member("_name", &v) ? v.to_string() : std::string(), "s") << c.name;
	}
}
