// The four pages of the setup area, in the order of their tabs.
#pragma once

namespace fv {

enum class SetupPage { Connection, BitTorrent, Nzb, About };

}  // namespace fv
