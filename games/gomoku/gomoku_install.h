#pragma once

namespace zorvan {
class ClientContext;
class TMainForm;
namespace gomoku {
// Registers the gomoku window for "Piškvorky" (kind 0) and, for now, for "Formule" (kind 4).
// Needs games::install first (it is called here when missing).
void install(TMainForm& form);
void install(ClientContext& context);
} // namespace gomoku
} // namespace zorvan
