#pragma once
// TEXPORTACAO_ITEMSTELA_CONFIGMGR: the values an export screen leaves behind.
//
// Each export of a company from a screen (BDTELA, the screen's component
// name) keeps its controls' values under a sequence of its own in
// TEXPORTACAO_ITEMSTELA_CONFIG, so that the history can bring one back and
// the unattended task can start from the latest. A sequence is reserved on
// the server: two sessions exporting at once never share one, and a number
// is never handed out again, even after its rows were deleted.
//
// A company may also fix a default configuration of the screen in
// TEMPRESA_ITENSEXP_CONFIG; while it has one, the screen and the tasks take
// those values instead of the last export's.
//
// Rows are (component name, index, value as text); an index is 0 except for
// a control that keeps several values.

#include "platform/db/ConfigTelaDados.h"

#include <QString>

#include <vector>

namespace zorv {

class Connection;

class TEXPORTACAO_ITEMSTELA_CONFIGMGR {
public:
    // A new sequence for an export of the company from the screen.
    static int GetChaveServidor(Connection &c, int empresa, const QString &tela);

    // Replaces, in one transaction, every row of the export's sequence by
    // linhas. A sequence not above 0 raises EDatabase.
    static void Salvar(Connection &c, int empresa, const QString &tela, int sequencia,
                       const std::vector<TLinhaConfigTela> &linhas);
    // Writes one value (index 0) of the export's sequence, replacing the one
    // the component had.
    static void AddValor(Connection &c, int empresa, const QString &tela, int sequencia, const QString &nome,
                         const QString &valor);

    // The rows of one export (sequencia 0: the company's latest of the
    // screen), by component name and index; empty when there is none.
    static std::vector<TLinhaConfigTela> Carregar(Connection &c, int empresa, const QString &tela, int sequencia = 0);
    // The value one component kept in an export (sequencia 0: the latest);
    // padrao when it kept none.
    static QString Valor(Connection &c, int empresa, const QString &tela, int sequencia, const QString &nome,
                         const QString &padrao = {});
    // The company's saved exports of the screen, newest first.
    static std::vector<int> Sequencias(Connection &c, int empresa, const QString &tela);

    // Default configuration of the company's export screen.
    static bool TemConfiguracaoPadrao(Connection &c, int empresa, const QString &tela);
    // Replaces the company's default configuration of the screen in one
    // transaction; an empty list removes it.
    static void SalvarPadrao(Connection &c, int empresa, const QString &tela, const std::vector<TLinhaConfigTela> &linhas);
    // The default configuration of the screen; with tela empty, the rows of
    // every screen of the company (the auditor sorts them by screen).
    struct LinhaPadrao {
        QString tela;
        TLinhaConfigTela linha;
    };
    static std::vector<LinhaPadrao> CarregarPadrao(Connection &c, int empresa, const QString &tela = {});
};

} // namespace zorv
