#pragma once
// ConfigTelaDados: where the kept values of a screen's controls live, and
// their reads and writes (TScreenUserConfig gathers and applies the values).
//
// A scope is the table and the key of one kind of configuration:
//   tscUser              TSCREENUSERCONFIG by kind 0, user, company 0,
//                        sequence 0 and screen;
//   tscSequenciaRelTela  TSCREENUSERCONFIG by kind 1, user 0, company,
//                        sequence and screen;
//   tscExportacao        TEXPORTACAO_ITEMSTELA_CONFIG by company, screen and
//                        sequence: for reading, sequence 0 is the latest;
//                        for writing, sequence 0 numbers a new one (above
//                        every sequence the company has);
//   tscConfigPadrao      TEMPRESA_ITENSREL_CONFIG (TEMPRESA_ITENSEXP_CONFIG
//                        for an export screen) by company and screen.
// Every row of a scope is (component name, index, value).

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace zorv {

class Connection;

enum TTipoScreenConfig : int {
    tscUser = 0,
    tscSequenciaRelTela = 1,
    tscExportacao = 2,
    tscConfigPadrao = 3,
};

struct TLinhaConfigTela {
    QString nome;
    int indice = 0;
    QString valor;
};

// The table and key columns come from this unit's fixed lists only.
struct TEscopoConfigTela {
    QString tabela;
    QStringList colunas;
    QVariantList valores;
};

struct TPedidoEscopoConfigTela {
    int tipo = tscUser;      // a kind outside the list reads as tscUser
    QString tela;
    int usuario = 0;         // tscUser
    int empresa = 0;
    int sequencia = 0;       // tscSequenciaRelTela, tscExportacao
    bool padraoExportacao = false; // tscConfigPadrao of an export screen
};

class ConfigTelaDados {
public:
    // The scope of a request. For writing an export with sequence 0 a new
    // sequence is reserved and handed back in sequenciaReservada.
    static TEscopoConfigTela Escopo(Connection &c, const TPedidoEscopoConfigTela &pedido, bool paraGravar,
                                    int *sequenciaReservada = nullptr);
    // The latest export sequence of a company's screen (0: none).
    static int UltimaSequenciaExportacao(Connection &c, int empresa, const QString &tela);

    // The rows of a scope by name and index; with nomes, only the rows of
    // those component names.
    static std::vector<TLinhaConfigTela> Ler(Connection &c, const TEscopoConfigTela &escopo,
                                             const QStringList &nomes = {});
    // Inserts or updates each row.
    static void Gravar(Connection &c, const TEscopoConfigTela &escopo, const std::vector<TLinhaConfigTela> &linhas);
    // Removes every row of one component name.
    static void Apagar(Connection &c, const TEscopoConfigTela &escopo, const QString &nome);
};

} // namespace zorv
