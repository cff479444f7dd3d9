#include "tools/content/CommunityContent.h"

namespace kvcontent
{
namespace community
{

using namespace kvtest;

const menu::Button Community{
	menu::StartPage, "btn_community", 330, 175, 140, 40, {110, 40, 120}, {150, 60, 160}, {210, 100, 220}, nullptr};

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
		if (p.name == menu::StartPage)
		{
			SwfMenuButton b = menu::pageButton(Community, {SwfMenuCommand{"GoToVido", std::string(), std::string()}});
			b.label.text = "COMMUNITY";
			p.buttons.push_back(b);
		}
}

const std::vector<std::string>& texts()
{
	// formats keep the conversions the screens give them ("%d", "%s", "%s %s")
	static const std::vector<std::string> table = {
		"", // 0: the back button's picture carries its word
		"", // 1
		"Log out", // 2
		"", // 3: so does the OK button's
		"User name", // 4
		"Password", // 5
		"Log in", // 6
		"Forgot password", // 7
		"Your password will be sent to the e-mail address of this user name.", // 8
		"", // 9
		"User name", // 10
		"E-mail", // 11
		"Password", // 12
		"Confirm password", // 13
		"Send me news by e-mail", // 14
		"Register", // 15
		"", // 16
		"The service refused this request.", // 17
		"An e-mail address holds no blank.", // 18
		"", // 19
		"", // 20
		"", // 21
		"Error", // 22
		"New message", // 23
		"You have %d new messages.", // 24
		"Messages", // 25
		"Message", // 26
		"", // 27
		"News", // 28
		"Friends", // 29
		"Playing %s", // 30
		"Online", // 31
		"Offline", // 32
		"", // 33
		"", // 34
		"", // 35
		"", // 36
		"Delete this friend?", // 37
		"Please confirm", // 38
		"Messages", // 39
		"From:", // 40
		"To:", // 41
		"Send", // 42
		"E-mail", // 43
		"User name", // 44
		"Password", // 45
		"Remember me", // 46
		"Change password", // 47
		"Current password", // 48
		"New password", // 49
		"New password again", // 50
		"Change", // 51
		"United States", // 52
		"Argentina", // 53
		"Australia", // 54
		"Austria", // 55
		"Belgium", // 56
		"Botswana", // 57
		"Brazil", // 58
		"Bulgaria", // 59
		"Central African Republic", // 60
		"Cameroon", // 61
		"Canada", // 62
		"Chile", // 63
		"Colombia", // 64
		"Croatia", // 65
		"Czech Republic", // 66
		"Denmark", // 67
		"Dominican Republic", // 68
		"Finland", // 69
		"France", // 70
		"Ecuador", // 71
		"Egypt", // 72
		"El Salvador", // 73
		"Estonia", // 74
		"Germany", // 75
		"Greece", // 76
		"Guatemala", // 77
		"Guinea", // 78
		"Honduras", // 79
		"Hong Kong", // 80
		"Hungary", // 81
		"India", // 82
		"Indonesia", // 83
		"Ireland", // 84
		"Italy", // 85
		"Ivory Coast", // 86
		"Jamaica", // 87
		"Japan", // 88
		"Jordan", // 89
		"Kenya", // 90
		"Latvia", // 91
		"Liechtenstein", // 92
		"Lithuania", // 93
		"Luxembourg", // 94
		"Macao", // 95
		"North Macedonia", // 96
		"Madagascar", // 97
		"Malaysia", // 98
		"Mali", // 99
		"Malta", // 100
		"Mauritius", // 101
		"Mexico", // 102
		"Moldova", // 103
		"Montenegro", // 104
		"Netherlands", // 105
		"New Zealand", // 106
		"Nicaragua", // 107
		"Niger", // 108
		"Norway", // 109
		"Panama", // 110
		"Paraguay", // 111
		"Peru", // 112
		"Philippines", // 113
		"Poland", // 114
		"Portugal", // 115
		"Puerto Rico", // 116
		"Romania", // 117
		"Russia", // 118
		"American Samoa", // 119
		"Senegal", // 120
		"Singapore", // 121
		"South Africa", // 122
		"Spain", // 123
		"Slovenia", // 124
		"Sweden", // 125
		"Switzerland", // 126
		"Taiwan", // 127
		"Thailand", // 128
		"Turkey", // 129
		"United Arab Emirates", // 130
		"United Kingdom", // 131
		"Uruguay", // 132
		"British Virgin Islands", // 133
		"Venezuela", // 134
		"My profile", // 135
		"Something went wrong. Please try again.", // 136
		"The service did not answer in time.", // 137
		"Please enter a user name.", // 138
		"Please enter a password.", // 139
		"Please enter the password twice.", // 140
		"This user name is taken.", // 141
		"The user name or the password is wrong.", // 142
		"", // 143
		"This player does not exist.", // 144
		"This request was answered already.", // 145
		"You are friends already.", // 146
		"This message is gone.", // 147
		"", // 148
		"The two passwords differ.", // 149
		"Recipient", // 150
		"Let's be friends!", // 151
		"", // 152
		"", // 153
		"Please enter your current password.", // 154
		"Please enter a new password.", // 155
		"Me", // 156
		"Friend", // 157
		"", // 158
		"Join me in the chat!", // 159
		"%s left the room.", // 160
		"", // 161
		"The chat connection was lost (%d).", // 162
		"", // 163
		"", // 164
		"", // 165
		"Chat invitation ", // 166
		"Rate this player", // 167
		"Friend's name", // 168
		"Reputation", // 169
		"good point", // 170
		"good points", // 171
		"%s joined the room.", // 172
		"", // 173
		"The connection to the service was lost.", // 174
		"You cannot be your own friend.", // 175
		"A name holds letters, digits and _ only.", // 176
		"Delete this message?", // 177
		"Your message was sent.", // 178
		"Please choose a recipient.", // 179
		"", // 180
		"", // 181
		"", // 182
		"", // 183
		"Please enter an e-mail address.", // 184
		"You cannot rate yourself.", // 185
		"Your password was sent to your e-mail address.", // 186
		"Away", // 187
		"Please write a message.", // 188
		"Game invitation ", // 189
		"Use letters, digits and _ only.", // 190
		"Your password was changed.", // 191
		"The room is full.", // 192
		"How long a match?", // 193
		"One round", // 194
		"Three rounds", // 195
		"Keep the trophies won on this device for your account, and show your trophies of %s? (%s)", // 196
		"The trophies on this device belong to another account. Keep them for yours from now on? (%s, %s)", // 197
		"Thank you for your vote.", // 198
		"Leave this room?", // 199
		"Leave the chat?", // 200
		"New match", // 201
		"Ask %s to be your friend?", // 202
		"I accept the terms of use", // 203
		"Welcome to the chat!", // 204
		"Your account was made. Log in now?", // 205
		"No more rooms can be opened.", // 206
		"This avatar cannot be used.", // 207
		"", // 208
		"", // 209
		"This friend is no longer in your list.", // 210
		"", // 211
		"This avatar is locked.", // 212
		"This avatar is not yours yet.", // 213
		"", // 214
		"", // 215
		"", // 216
		"This message is too long.", // 217
		"Leaderboards", // 218
		"Delete", // 219
		"", // 220
		"Profile", // 221
		"", // 222
		"Chat", // 223
		"Trophies", // 224
		"Write", // 225
		"", // 226
		"Delete", // 227
		"", // 228
		"", // 229
		"", // 230
		"", // 231
		"", // 232
		"Sent", // 233
		"", // 234
		"Games in common", // 235
		"Choose an avatar", // 236
		"Choose a country", // 237
		"This room cannot be joined.", // 238
		"Text colour", // 239
		"Friends", // 240
		"Done", // 241
		"This account was used on another device.", // 242
		"This could not be saved on this device.", // 243
		"This player is your friend already.", // 244
	};
	return table;
}

} // namespace community
} // namespace kvcontent
