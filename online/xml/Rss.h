#ifndef ONLINE_XML_RSS_H_INCLUDED
#define ONLINE_XML_RSS_H_INCLUDED

// The advertising feed's records, read from a slim XML tree. Texts stay as the
// document has them: entities undecoded, white space kept, numbers as text.

#include "online/xml/SlimXml.h"

#include <string>
#include <vector>

struct item
{
	slim::String title;
	slim::String description;
	slim::String link;
	slim::String attachment_id;
	slim::String fileType;
	slim::String fileSize;
	slim::String width;
	slim::String height;
	slim::String times;

	//! Each field takes the text of the first child of its name; missing ones stay empty.
	void read(const slim::XmlNode* node);
	void write(slim::XmlNode*) {}
};

struct channel
{
	slim::String title;
	slim::String link;
	slim::String description;
	std::vector<item> items;

	//! Appends an item for every "item" child, after the ones read before.
	void read(const slim::XmlNode* node);
	void write(slim::XmlNode*) {}
};

struct rss
{
	std::vector<channel> channels;

	//! Appends a channel for every "channel" child, after the ones read before.
	void read(const slim::XmlNode* node);
	void write(slim::XmlNode*) {}
};

//! A feed text as plain text: the five entities replaced, then every tag removed.
std::string trimHTMLstr(std::string text);

#endif
