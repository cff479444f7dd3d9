#include "community/screens/VidoStateTrophy.h"

#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonUser.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

TrophyInfo::~TrophyInfo()
{
	delete icon;
	delete[] name;
	delete[] description;
	delete[] extra;
}

namespace
{
//! "Game-%d.png" and "Trophy-%d.png" without the extension: room for any int.
std::string cacheName(const char* kind, int id)
{
	char name[32];
	std::snprintf(name, sizeof(name), "%s-%d", kind, id);
	return name;
}

//! The cached picture of a cache name; null when it is not in the cache.
vido::CGLImage* loadCached(const std::string& name) { return VidoState::LoadPicFromLocal(name.c_str()); }

//! The decoded picture of Base64 text, kept under the cache name; null for nothing.
vido::CGLImage* decodeAndKeep(const char* text, int length, const std::string& name)
{
	return vido::DecodePicture(text, length, (name + ".png").c_str());
}
} // namespace

VidoStateTrophy::VidoStateTrophy(VidoStateHandler* handler)
	: VidoState(handler, true), m_touchX(0), m_swiping(false), m_swipeOffset(0), m_position(0),
	  m_thumbDragging(false), m_touchY(0), m_gridDragging(false), m_gridScroll(nullptr), m_currentGame(0),
	  m_selectedTrophy(nullptr), m_pressed(false), m_userGames(nullptr), m_gameTrophies(nullptr), m_listLoadGame(0),
	  m_iconLoadGame(0), m_iconLoadTrophy(0), m_loadingStarted(false), m_pending(0), m_games(0)
{
	EnableGo(false);
	if (VidoMenuItem* back = m_menu->GetItemById(ID_BACK))
		back->SetTitle("");
	m_games = m_gl_user ? m_gl_user->getNumberUserGameList() : 0;
	if (m_games < 0)
		m_games = 0;
	const size_t n = static_cast<size_t>(m_games > 0 ? m_games : 1);
	m_gridScroll = new int[n]();
	m_selectedTrophy = new int[n]();
	m_userGames = new VidoGameInfo[n];
	m_gameTrophies = new VidoGameInfo[n];
	if (!m_messageBox)
		m_messageBox = new CVidoMessageBox(nullptr, nullptr);
	for (int i = 0; i < m_games; ++i)
	{
		// names are cut at 63 characters
		std::snprintf(m_userGames[i].name, sizeof(m_userGames[i].name), "%s", m_gl_user->getUserGameName(i) ? m_gl_user->getUserGameName(i) : "");
		m_userGames[i].productId = vido::QL_API_ATOI(m_gl_user->getUserGamePID(i));
		m_userGames[i].trophyFigure = m_gl_user->getUserGameTrophy(i);
	}
}

VidoStateTrophy::~VidoStateTrophy()
{
	delete[] m_gridScroll;
	delete[] m_selectedTrophy;
	delete[] m_userGames;
	delete[] m_gameTrophies;
}

TrophyInfo* VidoStateTrophy::processTrophyList(char* data, int size, int& count)
{
	count = 0;
	if (!data || size <= 0)
		return nullptr;
	// counted and read within the shorter of the size and the text
	const size_t length = strnlen(data, static_cast<size_t>(size));
	if (length == 0)
		return nullptr;
	const char* const end = data + length;
	int records = 1;
	for (const char* c = data; c < end; ++c)
		if (*c == '|')
			++records;
	TrophyInfo* list = new (std::nothrow) TrophyInfo[static_cast<size_t>(records)];
	if (!list)
		return nullptr;
	const char* record = data;
	for (int i = 0; i < records; ++i)
	{
		const char* next = static_cast<const char*>(std::memchr(record, '|', static_cast<size_t>(end - record)));
		if (!next)
			next = end;
		// a record is read to 255 characters, each of its fields to 127
		const char* const stop = next - record > MAX_RECORD ? record + MAX_RECORD : next;
		char fields[5][MAX_FIELD + 1];
		const char* field = record;
		for (char* out : fields)
		{
			if (field > stop)
			{
				out[0] = '\0';
				continue;
			}
			const char* fieldEnd = static_cast<const char*>(std::memchr(field, '^', static_cast<size_t>(stop - field)));
			if (!fieldEnd)
				fieldEnd = stop;
			const size_t n = std::min(static_cast<size_t>(fieldEnd - field), static_cast<size_t>(MAX_FIELD));
			std::memcpy(out, field, n);
			out[n] = '\0';
			field = fieldEnd + 1;
		}
		list[i].id = vido::QL_API_ATOI(fields[0]);
		list[i].name = vido::QL_API_STRNEW(fields[1]);
		list[i].description = vido::QL_API_STRNEW(fields[2]);
		list[i].points = vido::QL_API_ATOI(fields[3]);
		list[i].extra = vido::QL_API_STRNEW(fields[4]);
		record = next < end ? next + 1 : end;
	}
	count = records;
	return list;
}

bool VidoStateTrophy::HasTheTrophy(TrophyInfo* list, int count, int id)
{
	for (int i = 0; list && i < count; ++i)
		if (list[i].id == id)
			return true;
	return false;
}

int VidoStateTrophy::GetPageLines(int game) const
{
	if (game < 0 || game >= m_games)
		return 0;
	const int n = m_gameTrophies[game].trophyCount;
	return n / 4 + (n % 4 ? 1 : 0);
}

// ---------------------------------------------------------------- the loading chain

void VidoStateTrophy::LoadGameIcon()
{
	for (; m_iconLoadGame < m_games; ++m_iconLoadGame)
	{
		VidoGameInfo& game = m_userGames[m_iconLoadGame];
		if (vido::CGLImage* cached = loadCached(cacheName("Game", game.productId)))
		{
			delete game.icon;
			game.icon = cached;
			continue;
		}
		SendGameIcon();
		return;
	}
	m_iconLoadGame = 0;
	StartUserLists();
}

void VidoStateTrophy::StartUserLists()
{
	m_listLoadGame = 0;
	m_pending = 0;
	if (m_games > 0)
		SendUserList();
}

void VidoStateTrophy::SendGameIcon()
{
	m_pending = 90;
	m_gl_user->sendGetGameIcon(m_userGames[m_iconLoadGame].productId);
}

void VidoStateTrophy::SendUserList()
{
	m_pending = 87;
	m_gl_user->sendGetUserGameTrophyList(m_userGames[m_listLoadGame].productId,
		const_cast<char*>(m_gl_user->getUserName()));
}

void VidoStateTrophy::SendGameList()
{
	m_pending = 86;
	m_gl_user->sendGetGameTrophyList(m_userGames[m_listLoadGame].productId);
}

void VidoStateTrophy::SendTrophyIcon()
{
	m_pending = 84;
	m_gl_user->sendGetTrophyIcon(m_userGames[m_iconLoadGame].trophies[m_iconLoadTrophy].id);
}

void VidoStateTrophy::SwitchState()
{
	// a screen pushed over this one cancelled the request in flight: the chain would wait for good
	switch (m_pending)
	{
	case 90:
		LoadGameIcon();
		break;
	case 87:
		SendUserList();
		break;
	case 86:
		SendGameList();
		break;
	case 84:
		LoadCurTrophyIcon();
		break;
	default:
		break;
	}
}

void VidoStateTrophy::LoadCurTrophyIcon()
{
	while (m_iconLoadGame < m_games)
	{
		VidoGameInfo& game = m_userGames[m_iconLoadGame];
		if (m_iconLoadTrophy >= game.trophyCount || !game.trophies)
		{
			++m_iconLoadGame;
			m_iconLoadTrophy = 0;
			continue;
		}
		TrophyInfo& trophy = game.trophies[m_iconLoadTrophy];
		if (vido::CGLImage* cached = loadCached(cacheName("Trophy", trophy.id)))
		{
			delete trophy.icon;
			trophy.icon = cached;
			++m_iconLoadTrophy;
			continue;
		}
		SendTrophyIcon();
		return;
	}
	m_pending = 0;
}

void VidoStateTrophy::OnRequestSuccess(int fid, char* data, int length)
{
	switch (fid)
	{
	case 90:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get game icon OK!\n");
		if (m_iconLoadGame < m_games && data && length > 0)
		{
			// field 3 follows the picture's text and its three characters
			const size_t len = strnlen(data, static_cast<size_t>(length));
			int bars = 0;
			size_t tail = len;
			for (size_t i = 0; i < len; ++i)
				if (data[i] == '|' && ++bars == 3)
				{
					tail = i + 1;
					break;
				}
			const long text = static_cast<long>(len) - 5 - static_cast<long>(len - tail);
			// a negative length or one past the data is an empty reply
			if (bars == 3 && text > 0 && 2 + text <= static_cast<long>(len))
			{
				VidoGameInfo& game = m_userGames[m_iconLoadGame];
				if (vido::CGLImage* icon = decodeAndKeep(data + 2, static_cast<int>(text), cacheName("Game", game.productId)))
				{
					delete game.icon;
					game.icon = icon;
				}
			}
		}
		++m_iconLoadGame;
		LoadGameIcon();
		break;
	case 87:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get user game trophy list OK!\n");
		if (m_listLoadGame < m_games)
		{
			VidoGameInfo& game = m_userGames[m_listLoadGame];
			delete[] game.trophies;
			game.trophies = processTrophyList(data, length, game.trophyCount);
		}
		if (++m_listLoadGame < m_games)
			SendUserList();
		else
		{
			m_listLoadGame = 0;
			SendGameList();
		}
		break;
	case 86:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get game trophy list OK!\n");
		if (m_listLoadGame < m_games)
		{
			VidoGameInfo& game = m_gameTrophies[m_listLoadGame];
			delete[] game.trophies;
			game.trophies = processTrophyList(data, length, game.trophyCount);
		}
		if (++m_listLoadGame < m_games)
			SendGameList();
		else
		{
			m_iconLoadGame = 0;
			m_iconLoadTrophy = 0;
			LoadCurTrophyIcon();
		}
		break;
	case 84:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get trophy icon OK!\n");
		if (m_iconLoadGame < m_games && m_iconLoadTrophy < m_userGames[m_iconLoadGame].trophyCount)
		{
			TrophyInfo& trophy = m_userGames[m_iconLoadGame].trophies[m_iconLoadTrophy];
			const int len = data && length > 0 ? static_cast<int>(strnlen(data, static_cast<size_t>(length))) : 0;
			if (vido::CGLImage* icon = decodeAndKeep(data, len, cacheName("Trophy", trophy.id)))
			{
				delete trophy.icon;
				trophy.icon = icon;
			}
		}
		++m_iconLoadTrophy;
		LoadCurTrophyIcon();
		break;
	default:
		VidoState::OnRequestSuccess(fid, data, length);
		break;
	}
}

void VidoStateTrophy::OnRequestFailure(int fid, int error)
{
	switch (fid)
	{
	case 87:
		// no next request: the chain ends here
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get user game trophy list fail!\n");
		m_pending = 0;
		break;
	case 90:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get game icon fail!\n");
		++m_iconLoadGame;
		LoadGameIcon();
		break;
	case 84:
		vido::QL_DEBUG_OUT("[VidoStateTrophy] Get trophy icon fail!\n");
		++m_iconLoadTrophy;
		LoadCurTrophyIcon();
		break;
	default:
		// a failed full list ends the chain
		if (fid == 86)
			m_pending = 0;
		VidoState::OnRequestFailure(fid, error);
		break;
	}
}

void VidoStateTrophy::UpdateAnimation()
{
	if (!m_loadingStarted && m_games > 0)
	{
		m_loadingStarted = true;
		m_iconLoadGame = 0;
		LoadGameIcon();
	}
	VidoState::UpdateAnimation();
}

// ---------------------------------------------------------------- touches

// Products of a long list's row count overflow int: they are taken in 64 bits.
long long VidoStateTrophy::ScrollLow(int game) const { return 148 - static_cast<long long>(ROW) * GetPageLines(game); }

int VidoStateTrophy::ThumbTop(int game) const
{
	const long long range = -ScrollLow(game);
	return range != 0 ? static_cast<int>(static_cast<float>(-134LL * m_gridScroll[game]) / static_cast<float>(range)) : 0;
}

void VidoStateTrophy::ScrollTo(int game, long long scroll)
{
	const long long low = ScrollLow(game);
	m_gridScroll[game] = static_cast<int>(scroll < low ? low : scroll > 0 ? 0 : scroll);
}

bool VidoStateTrophy::HandleEvent(vido::_event event) { return HandleEventView(event); }

bool VidoStateTrophy::HandleEventView(vido::_event e)
{
	// with no games there is no grid nor carousel to touch
	if (m_games <= 0)
		return VidoState::HandleEvent(e);
	const vido::_TouchPoint p{e.x, e.y};
	vido::_TouchRect top, right;
	top.Set(0, 0, 480, 250);
	right.Set(70, 250, 410, 70);
	const int game = m_currentGame;
	if (e.kind == vido::_event::PRESS)
	{
		if (!top.Contain(p) && !right.Contain(p))
			return VidoState::HandleEvent(e);
		m_touchX = e.x;
		m_touchY = e.y;
		m_pressed = true;
		return true;
	}
	if (e.kind == vido::_event::HOLD)
	{
		const int dx = e.x - m_touchX, dy = e.y - m_touchY;
		if (m_pressed && (std::abs(dx) > 2 || std::abs(dy) > 2))
		{
			m_pressed = false;
			if (std::abs(dx) > std::abs(dy))
				m_swiping = true;
			else if (GetPageLines(game) > 2)
			{
				vido::_TouchRect thumb, grid;
				thumb.Set(375, static_cast<short>(ThumbTop(game) + 121), 30, 30);
				grid.Set(80, 130, 300, 150);
				const vido::_TouchPoint pressAt{m_touchX, m_touchY};
				if (thumb.Contain(pressAt))
					m_thumbDragging = true;
				else if (grid.Contain(pressAt))
					m_gridDragging = true;
			}
		}
		if (m_swiping)
			m_swipeOffset = e.x - m_touchX;
		else if (m_thumbDragging)
		{
			ScrollTo(game, (136LL - e.y) * -ScrollLow(game) / 134);
		}
		else if (m_gridDragging)
		{
			ScrollTo(game, static_cast<long long>(m_gridScroll[game]) + e.y - m_touchY);
			m_touchY = e.y;
		}
		return VidoState::HandleEvent(e);
	}
	if (e.kind == vido::_event::RELEASE)
	{
		if (m_pressed)
		{
			m_pressed = false;
			if (e.x > 90 && e.x <= 399 && e.y > 130 && e.y <= 279)
				m_selectedTrophy[game] = ((e.y - m_gridScroll[game] - 130) / ROW) * 4 + (e.x - 90) / ROW;
			else
				m_selectedTrophy[game] = -1;
			return VidoState::HandleEvent(e);
		}
		if (m_gridDragging || m_thumbDragging)
		{
			m_gridDragging = m_thumbDragging = false;
			return VidoState::HandleEvent(e);
		}
		if (m_swiping)
		{
			m_swiping = false;
			m_position += m_swipeOffset;
			// the nearest whole step, halves away from zero
			const int half = COVER_STEP / 2;
			m_position = m_position >= 0 ? (m_position + half) / COVER_STEP * COVER_STEP
										 : -((-m_position + half) / COVER_STEP * COVER_STEP);
			const int low = -(m_games / 2) * COVER_STEP, high = ((m_games - 1) / 2) * COVER_STEP;
			if (m_position < low)
				m_position = low;
			if (m_position > high)
				m_position = high;
			m_swipeOffset = 0;
			m_touchX = e.x;
			m_currentGame = GameAtStep(m_position / COVER_STEP);
			return true;
		}
	}
	return VidoState::HandleEvent(e);
}

// ---------------------------------------------------------------- painting

void VidoStateTrophy::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	if (CVidoASprite* s = m_handler->GetASprite(0))
		s->PaintFrame(m_handler->GetGraphics(), 0, 0, 0, 0);
	for (int slot : {-3, 3, -2, 2, -1, 1, 0})
		PaintCover(slot);
	m_handler->GetGraphics()->SetClip(0, 0, 480, 320);
	VidoState::Paint();
}

void VidoStateTrophy::PaintCover(int slot)
{
	const int p = m_position + m_swipeOffset;
	int q = p / COVER_STEP;
	int r = p - COVER_STEP * q;
	if (r < -60)
	{
		--q;
		r += COVER_STEP;
	}
	else if (r > 60)
	{
		++q;
		r -= COVER_STEP;
	}
	const int d = GameAtStep(slot + q);
	if (d < 0 || d >= m_games)
		return;
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	CVidoASprite* s = m_handler->GetASprite(0);
	CVidoFont* f1 = m_handler->GetFont(1);
	CVidoFont* f5 = m_handler->GetFont(5);
	CVidoFont* f13 = m_handler->GetFont(13);
	CVidoFont* f3 = m_handler->GetFont(3);
	const int gs = m_gridScroll[d];
	g->BeginDraw3D();
	const int x = r - COVER_STEP * slot;
	const int ax = x < 0 ? -x : x;
	const float h = (163 * x) / -400.0f - 163;
	glTranslatef(static_cast<float>(x), static_cast<float>(-160 - ax / 20),
		static_cast<float>(static_cast<double>(ax / 1.5f) + 415.68));
	const int hi = static_cast<int>(h);
	g->SetClip(hi, 0, 480, 320);
	if (s)
		s->PaintFrame(g, 147, hi, 20, 0);
	const VidoGameInfo& game = m_userGames[d];
	if (game.icon)
		g->DrawRegion(game.icon, 0, 0, 57, 57, 0, hi + 8, 30, 0);
	else if (s)
	{
		g->BeginScaleIn3D(0.890625f, 0.890625f, hi + 8, 30);
		s->PaintFrame(g, 232 + m_frameCount % 8, hi + 8, 30, 0);
		g->EndScaleIn3D();
	}
	if (f1)
		f1->DrawString(g, game.name, hi + 95, 35, 20, 125);
	if (f13)
	{
		f13->DrawNumber(g, 2000, hi + 298, 37, 24);
		const int w = f13->GetStringSize();
		f13->DrawString(g, "/", hi + 298 - w, 37, 24);
		const int slash = f13->GetStringSize();
		f13->DrawNumber(g, m_gl_user->getUserGameTrophy(d), hi + 298 - w - slash, 37, 24);
	}
	if (s)
		s->PaintFrame(g, 268, hi + 301, 29, 0);
	const VidoGameInfo& all = m_gameTrophies[d];
	const int sel = m_selectedTrophy[d];
	if (all.trophies && sel >= 0 && sel < all.trophyCount)
	{
		const TrophyInfo& t = all.trophies[sel];
		if (f5)
		{
			f5->UpdateStringSize(t.name, false);
			if (f5->GetStringSize() > 190)
				f5->DrawScrollString(g, t.name, hi + 72, 70, 190);
			else
				f5->DrawString(g, t.name, hi + 72, 70, 20);
		}
		if (f13)
			f13->DrawNumber(g, t.points, hi + 298, 72, 24);
		if (s)
			s->PaintFrame(g, 268, hi + 301, 64, 0);
		if (f3)
		{
			f3->InitPage(t.description, 315);
			f3->DrawPage(g, t.description, hi + 10, 106, 6, 2);
		}
		g->SetClip(hi, 130, 480, 148);
		if (s)
			s->PaintFrame(g, 148, hi + 8 + (sel % 4) * ROW + 6, (sel / 4) * ROW + gs + 138, 0);
	}
	if (slot == 0 || d < m_iconLoadGame)
	{
		g->SetClip(hi, 130, 480, 148);
		// only the rows inside the clip (y 130 to 278) are drawn: a long list is not walked each frame
		const int firstRow = gs < 0 ? -gs / ROW : 0;
		const long long end = all.trophies ? std::min<long long>(all.trophyCount, (static_cast<long long>(firstRow) + 3) * 4) : 0;
		for (int i = firstRow * 4; i < end; ++i)
		{
			const int u = hi + 8 + (i % 4) * ROW, v = (i / 4) * ROW + 130 + gs;
			const TrophyInfo* owned = nullptr;
			for (int k = 0; game.trophies && k < game.trophyCount && !owned; ++k)
				if (game.trophies[k].id == all.trophies[i].id)
					owned = &game.trophies[k];
			if (owned)
			{
				if (owned->icon)
					g->DrawRegion(owned->icon, 0, 0, 48, 48, 0, u + 13, v + 13, 0);
				else if (s)
				{
					g->BeginScaleIn3D(0.75f, 0.75f, u + 13, v + 13);
					s->PaintFrame(g, 232 + m_frameCount % 8, u + 13, v + 13, 0);
					g->EndScaleIn3D();
				}
			}
			else if (s)
				s->PaintFrame(g, 258, u + 10, v + 13, 0);
		}
		if (all.trophyCount > 8 && s)
		{
			s->PaintFrame(g, 149, hi + 308, 132, 0);
			s->PaintFrame(g, 98, hi + 302, ThumbTop(d) + 126, 0);
		}
		g->ResetClip();
	}
	g->EndDraw3D();
}
