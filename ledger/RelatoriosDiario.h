#pragma once
// The printed journal's template, in code, for the options of its screen,
// and the texts of the opening and closing terms of the books (the journal's
// volumes and the terms screen).
//
// The journal reads the rows of FonteDiario (platform/accounting/
// RelatorioDiario.h). Day, month and year totals are group footers and the
// grand total the summary, all sums of prvalordeb / prvalorcre as the rows
// land; the carried-forward line is "A transportar" at a page's foot and
// "Transporte" at the next page's head. The page number printed is the
// page's number in its volume ("Folha"). With volumes the opening and the
// closing terms are the volume's first and last pages, their texts the
// variables TermoAbertura / TermoEncerramento and the signatures TermoLocal,
// TermoSocio, TermoSocioDocumento, TermoContador, TermoContadorCRC.

#include "platform/report/ReportModel.h"

#include <QDate>
#include <QString>

namespace zorv {

class Connection;

struct OpcoesModeloDiario {
    int modelo = 0;                 // 0 Simplificado, 1 Detalhado, 2 Normal
    bool totalDia = false, totalMes = false, totalAno = false;
    bool lote = false, chave = false, documento = false, transacao = false;
    bool detalharFilial = false, destacarFiliais = false;
    bool centroCusto = false, participante = false;
    bool tracosData = false, transporte = false;
    int paginasVolume = 0;          // pages of the journal per volume; 0: no volumes, no terms
};

ReportDefinition ModeloDiario(const OpcoesModeloDiario &o);

// The term printed alone (the terms screen): one page per row of a source
// with the field "prtermo" (the term's paragraph) and "prtitulo".
ReportDefinition ModeloTermo();

// What the terms say of the company and its signers.
struct DadosTermoLivro {
    QString nome, cnpj, orgao, registro;
    QString endereco, cidade, uf;
    QDate constituicao, inicioAtividades;
    QString socio, socioDocumento, contador, contadorCRC;
};
DadosTermoLivro dadosTermoLivro(Connection &c, int empresa, int socio, int contador);
// The signers the books take when none is chosen, as the ECD signs: the
// partner who answers for the company and the company's accountant in the
// last month printed (0 when there is none).
void signatariosLivro(Connection &c, int empresa, const QDate &fim, int &socio, int &contador);

struct OpcoesTermoLivro {
    bool abertura = true;
    QString livro = QStringLiteral("Diário");   // the book's name
    int numero = 1;
    int primeira = 1, ultima = 1;
    QDate inicio, fim, encerramentoExercicio;
    bool semEndereco = false;
    bool usaConstituicao = true;   // the date chosen: constitution, else start of activities
};
QString textoTermoLivro(const DadosTermoLivro &d, const OpcoesTermoLivro &o);
// "City/UF, dd/mm/yyyy" (the date alone when the city is unknown).
QString localDataTermo(const DadosTermoLivro &d, const QDate &data);

} // namespace zorv
