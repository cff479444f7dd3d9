// The menu movies of the game's menu layer (SwfMenuMovie in SwfWriter.h).
#include "tools/writers/SwfWriter.h"

#include <map>
#include <tuple>

namespace kvtest
{

namespace
{
const int kStop = 0x07;

// Character ids, and one rectangle shape per size and colour.
class Dictionary
{
public:
	int next() { return NextId++; }

	int rectangle(int width, int height, SwfColor c)
	{
		const auto key = std::make_tuple(width, height, c.r, c.g, c.b, c.a);
		auto found = Rectangles.find(key);
		if (found != Rectangles.end())
			return found->second;
		const int id = next();
		SwfShape s(32);
		s.solidFill(c).change(1, -1, -1).rectangle(0, 0, width * 20, height * 20);
		Tags += s.tag(id, 0, width * 20, 0, height * 20);
		Rectangles[key] = id;
		return id;
	}

	std::string Tags;

private:
	int NextId = 1;
	std::map<std::tuple<int, int, int, int, int, int>, int> Rectangles;
};

std::string stopFrame() { return swfDoAction(swfAction(kStop) + swfAction(0)) + swfShowFrame(); }

std::string place(int id, int depth, int x, int y, const std::string& name = std::string())
{
	SwfPlace p;
	p.depth = depth;
	p.character_id = id;
	p.matrix = swfTranslation(x * 20, y * 20);
	p.has_name = !name.empty();
	p.name = name;
	return swfPlaceObject2(p);
}

// A labelled animation of frames frames that ends stopped; first holds what
// its first frame does besides the label.
std::string animation(const std::string& label, int frames, const std::string& first, int* count)
{
	std::string tags = swfFrameLabel(label) + first;
	for (int f = 0; f < frames - 1; ++f)
		tags += swfShowFrame();
	*count += frames;
	return tags + stopFrame();
}

std::string textField(Dictionary& dict, int font, const SwfMenuText& t, int* id)
{
	SwfEditText e;
	e.id = *id = dict.next();
	e.x_min = 0;
	e.x_max = t.width * 20;
	e.y_min = 0;
	e.y_max = t.height * 20;
	e.has_text = !t.text.empty();
	e.text = t.text;
	e.readonly = true;
	e.no_select = true;
	e.html = t.html;
	e.has_font = true;
	e.font_id = font;
	e.font_height = t.fontHeight * 20;
	e.has_color = true;
	e.color = t.color;
	return swfDefineEditText(e);
}

// Frames of a button: at rest, then the seven animations.
std::string buttonSprite(Dictionary& dict, int font, const SwfMenuButton& b, int* id)
{
	const int frames = b.animationFrames > 2 ? b.animationFrames : 2;
	const int rest = dict.rectangle(b.width, b.height, b.color);
	std::string body = place(rest, 1, 0, 0);
	if (!b.text.empty() || !b.textId.empty())
	{
		SwfMenuText label;
		label.name = "lbl";
		label.width = b.width;
		label.height = b.height;
		label.text = b.text;
		label.color = b.textColor;
		label.fontHeight = b.height / 2 > 8 ? b.height / 2 : 8;
		int field = 0;
		dict.Tags += textField(dict, font, label, &field);
		body += place(field, 2, 0, b.height / 8, "lbl");
	}
	body += stopFrame() + stopFrame();
	int count = 2;
	struct Look
	{
		const char* label;
		SwfColor color;
		bool release;
	};
	const Look looks[] = {{"focus_in", b.focus, false},  {"focus_out", b.color, false}, {"pressed", b.pressed, false},
	                      {"released", b.pressed, true}, {"clicked", b.pressed, true},  {"activated", b.color, false},
	                      {"disabled", b.disabled, false}};
	for (const Look& look : looks)
	{
		if (look.release && !b.releaseAnimations)
			continue;
		SwfPlace change;
		change.move = true;
		change.depth = 1;
		change.character_id = dict.rectangle(b.width, b.height, look.color);
		body += animation(look.label, frames, swfPlaceObject2(change), &count);
	}
	*id = dict.next();
	return swfDefineSprite(*id, count, body + swfTag(0, ""));
}

std::string labelledClip(Dictionary& dict, const SwfMenuClip& c, int* id)
{
	std::string body;
	int count = 0;
	for (const std::string& label : c.labels)
	{
		body += swfFrameLabel(label) + stopFrame();
		++count;
	}
	if (!count)
	{
		body = stopFrame();
		count = 1;
	}
	*id = dict.next();
	return swfDefineSprite(*id, count, body + swfTag(0, ""));
}

std::string pageSprite(Dictionary& dict, int font, const SwfMenuPage& page, int* id)
{
	std::string body;
	std::string defs;
	int depth = 1;
	if (page.background.a)
		body += place(dict.rectangle(page.backgroundWidth, page.backgroundHeight, page.background), depth++, 0, 0);
	for (const SwfMenuButton& b : page.buttons)
	{
		int sprite = 0;
		defs += buttonSprite(dict, font, b, &sprite);
		body += place(sprite, depth++, b.x, b.y, b.name);
	}
	for (const SwfMenuText& t : page.texts)
	{
		int field = 0;
		defs += textField(dict, font, t, &field);
		body += place(field, depth++, t.x, t.y, t.name);
	}
	for (const SwfMenuClip& c : page.clips)
	{
		int clip = 0;
		defs += labelledClip(dict, c, &clip);
		body += place(clip, depth++, c.x, c.y, c.name);
	}
	body += stopFrame() + stopFrame();
	int count = 2;
	for (const std::string& label : page.animations)
		body += animation(label, page.animationFrames > 2 ? page.animationFrames : 2, std::string(), &count);
	dict.Tags += defs;
	*id = dict.next();
	return swfDefineSprite(*id, count, body + swfTag(0, ""));
}

// Pushes the object at a dotted path of instance names from the timeline.
void pushPath(SwfAsm& a, const std::string& path)
{
	size_t start = 0;
	bool first = true;
	for (;;)
	{
		const size_t dot = path.find('.', start);
		a.pushString(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
		if (first)
			a.getVariable();
		else
			a.getMember();
		first = false;
		if (dot == std::string::npos)
			return;
		start = dot + 1;
	}
}

void setMember(SwfAsm& a, const SwfMenuMember& m)
{
	pushPath(a, m.path);
	a.pushString(m.name);
	if (m.isNumber)
		a.pushDouble(m.number);
	else
		a.pushString(m.text);
	a.setMember();
}
} // namespace

std::string SwfMenuMovie::build() const
{
	Dictionary dict;
	const int font = dict.next();
	dict.Tags += swfDefineFont2(48, font, 0, fontName) + extraTags;

	std::string places;
	int depth = 1;
	SwfAsm script;
	for (const SwfMenuPage& page : pages)
	{
		int sprite = 0;
		dict.Tags += pageSprite(dict, font, page, &sprite);
		places += place(sprite, depth++, page.x, page.y, page.name);
		for (const SwfMenuText& t : page.texts)
			if (!t.id.empty())
				setMember(script, SwfMenuMember{page.name + "." + t.name, "ID", false, 0, t.id});
		for (const SwfMenuButton& b : page.buttons)
		{
			const std::string path = page.name + "." + b.name;
			if (!b.textId.empty())
				setMember(script, SwfMenuMember{path + ".lbl", "ID", false, 0, b.textId});
			if (b.command.empty() && b.actions.empty())
				continue;
			SwfAsm body;
			body.raw(b.actions);
			if (!b.command.empty())
				body.getUrl("FSCommand:" + b.command, b.argument);
			pushPath(script, path);
			script.pushString("on_clicked").defineFunction("", {}, body).setMember();
		}
	}
	if (flushText)
	{
		int marker = 0;
		dict.Tags += labelledClip(dict, SwfMenuClip{"flush_text", 0, 0, {}}, &marker);
		places += place(marker, depth++, 0, 0, "flush_text");
	}
	for (const SwfMenuMember& m : members)
		setMember(script, m);
	script.raw(rootActions);

	const std::string tags = swfBackground(background.r, background.g, background.b) + dict.Tags + places +
	                         swfDoAction(script.bytes()) + swfShowFrame() + swfTag(0, "");
	return swfMovie(tags, compressed, 8, 1, static_cast<unsigned>(frameRate) << 8, -1, width, height);
}

SwfMenuPage SwfMenuMovie::dialogPage(const std::vector<std::string>& faces)
{
	SwfMenuPage page;
	page.name = "DIALOG";
	page.texts.push_back(SwfMenuText{"text_dialog", 80, 240, 380, 60});
	page.clips.push_back(SwfMenuClip{"mc_dialog", 10, 240, faces});
	return page;
}

SwfMenuPage SwfMenuMovie::trophyPage()
{
	SwfMenuPage page;
	page.name = "ACHIEVEMENTS";
	page.texts.push_back(SwfMenuText{"text_achievments", 100, 10, 280, 30});
	return page;
}

SwfMenuPage SwfMenuMovie::soundsPage()
{
	SwfMenuPage page;
	page.name = "SOUNDS";
	return page;
}

SwfMenuPage SwfMenuMovie::keyboardPage()
{
	SwfMenuPage page;
	page.name = "keyboard";
	page.texts.push_back(SwfMenuText{"inputRiruPre", 40, 40, 400, 30});
	return page;
}

std::vector<SwfMenuMember> SwfMenuMovie::keyboardMembers(double x, double y, double width, double height,
                                                        const std::string& textControl)
{
	return {SwfMenuMember{"keyboard", "xPosition", true, x, ""}, SwfMenuMember{"keyboard", "yPosition", true, y, ""},
	        SwfMenuMember{"keyboard", "largeur", true, width, ""}, SwfMenuMember{"keyboard", "hauteur", true, height, ""},
	        SwfMenuMember{"keyboard", "textControl", false, 0, textControl}};
}

} // namespace kvtest
