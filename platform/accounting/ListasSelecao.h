#pragma once
// ListasSelecao: what the choosers of the report and query screens read and
// keep (TSelectContas, TSelecionaCentroCustos_QZM, TSelecionaFiliais_QZM),
// free of any control. Every value is bound; the tables are fixed.

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zorv {

class Connection;

// An account ticked in the account chooser.
struct TContaSelecionada {
    int plano = 0;
    int conta = 0;
    QString classificacao;
    bool participante = false; // the account takes participants

    friend bool operator==(const TContaSelecionada &, const TContaSelecionada &) = default;
};

// An account of a chart as the chooser's tree shows it.
struct TContaArvoreSelecao {
    int codigo = 0;
    QString classificacao;
    QString nome;
    bool participante = false;
};

// A cost centre of a plan as the cost-centre chooser offers it.
struct TCentroSelecao {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1; // 0 title, 1 cost centre (a null type reads as 1)
};

// A company of a branch chooser: the company itself or one of its branches.
struct TFilialSelecao {
    int codigo = 0;
    QString nome;
};

namespace selecaoContas {

// The accounts of a chart, by classification then code.
std::vector<TContaArvoreSelecao> ContasDoPlano(Connection &c, int plano);
// The selection kept for a user (0: the screen's shared default), screen,
// company and chart, by classification then code; accounts no longer in
// the chart drop out.
std::vector<TContaSelecionada> Gravada(Connection &c, int usuario, const QString &tela, int empresa, int plano);
// Replaces the selection kept for the user, screen and company (whatever
// its chart) with these accounts of the chart, each once, in one
// transaction.
void Grava(Connection &c, int usuario, const QString &tela, int empresa, int plano, const QList<int> &contas);
// The accounts of chart `plano` with these classifications, in their order;
// a classification the chart lacks is left out.
QList<int> ContasPorClassificacao(Connection &c, int plano, const QStringList &classificacoes);
// One account of a chart; nullopt when the chart has no such account.
std::optional<TContaSelecionada> Conta(Connection &c, int plano, int conta);

} // namespace selecaoContas

namespace selecaoCentros {

// The statement whose rows are the ticked cost centres of the connection,
// for reports to use as "… BDCODTPCC IN (" + Subconsulta() + ")".
QString Subconsulta();
// Creates the connection's work table of ticked cost centres when missing.
// Temporary: its rows belong to this connection alone.
void PreparaTabelaTrabalho(Connection &c);
// Makes the work table hold exactly these codes, in one transaction.
void GravaTabelaTrabalho(Connection &c, const QList<int> &codigos);
// The cost centres of a plan by classification then code, each code once.
// origem, when not blank, is a statement of the program that stands in for
// the table of cost centres (same columns); the plan is always bound.
std::vector<TCentroSelecao> CentrosDoPlano(Connection &c, int plano, const QString &origem = QString());
// Whether the plan has any cost centre.
bool PlanoTemCentros(Connection &c, int plano);
// The cost centres of the plan that entries of these companies use.
QList<int> CentrosLancados(Connection &c, int plano, const QList<int> &empresas);

} // namespace selecaoCentros

namespace selecaoFiliais {

// The company, then its branches by code; names as of the competence month
// where the company keeps dated data. Empty when the company does not exist.
std::vector<TFilialSelecao> EmpresaEFiliais(Connection &c, int empresa);
// Whether the company has branches.
bool PossuiFiliais(Connection &c, int empresa);

} // namespace selecaoFiliais

} // namespace zorv
