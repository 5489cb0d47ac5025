#pragma once
// What the sample database offers for migrating a client's past books from
// another system:
//  - in the folder "migracao" next to the database file (a folder of the
//    system's temporary files for a server database), three ";" files of
//    the other system: its chart of accounts (kArquivoPlano: the sample's
//    chart with other codes, 1000 + code, and classifications written with
//    leading zeros, plus two accounts of its own), its cost centres
//    (kArquivoCentros: 500 + code) and a spreadsheet of entries of the three
//    months before the sample year (kArquivoLancamentos), whose accounts and
//    cost centres are the other system's codes;
//  - the layouts that read the two register files ("Plano de contas do
//    sistema anterior", "Centros de custo do sistema anterior") and the
//    spreadsheet layout of the entries ("Lançamentos do sistema anterior");
//  - a chart preparation of the sample chart and a cost-centre preparation
//    of the sample plan with their mapping rows, every source account linked
//    by its classification except the other system's two own accounts
//    (kContaSemVinculo, kContaCaixaAntigo), left for the accountant;
//  - a migration definition of the sample's online plan, of kind "other
//    systems", with the head office and the second company, not run.
// The keys of layouts, preparations and the definition come from the key
// service, as the screens' own would. Part of DemoDatabase::create: joins
// its transaction.

#include "platform/db/Connection.h"

#include <QString>

namespace zorv::demoMigracao {

inline const char *kPasta = "migracao";
inline const char *kArquivoPlano = "plano_contas_sistema_anterior.csv";
inline const char *kArquivoCentros = "centros_custo_sistema_anterior.csv";
inline const char *kArquivoLancamentos = "lancamentos_sistema_anterior.csv";
// The other system's codes of its two accounts without a counterpart.
constexpr int kContaSemVinculo = 9001;
constexpr int kContaCaixaAntigo = 9002;
constexpr int kDeslocamentoConta = 1000;
constexpr int kDeslocamentoCentro = 500;
constexpr int kLayoutPlanilha = 2;
// The companies of the definition.
constexpr int kEmpresaMatriz = 1;
constexpr int kEmpresaSegunda = 4;

struct DemoMigracaoCriada {
    QString pasta;
    int layoutPlano = 0;
    int layoutCentro = 0;
    int preparacaoPlano = 0;
    int preparacaoCentro = 0;
    int definicao = 0;
    int contasOrigem = 0;
    int centrosOrigem = 0;
    int lancamentos = 0;   // entry lines of the spreadsheet
};

// The folder of the files for this database: beside a database file;
// otherwise a folder of this process in the temporary folder.
QString PastaArquivos(Connection &c);
// Creates everything above; the files go into pasta (created when missing).
DemoMigracaoCriada cria(Connection &c, const QString &pasta, int lastMonth);
inline DemoMigracaoCriada cria(Connection &c, int lastMonth) { return cria(c, PastaArquivos(c), lastMonth); }

} // namespace zorv::demoMigracao
